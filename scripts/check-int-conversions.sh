#!/usr/bin/env bash
# Checks the rule that every real-to-integer conversion in src/ goes through
# int_sat, nint_sat or llint_sat of platform/numconv.h (they saturate and give
# 0 for a NaN; a plain conversion of an out-of-range real is undefined).
#
# Usage: check-int-conversions.sh SRC_DIR [FOLDER ...]
#   SRC_DIR  the src/ folder; FOLDER the subsystem folders to check (all
#            folders of SRC_DIR and main.cpp when none is named).
#
# Two checks, each listing every offending line as file:line: text:
# 1. grep: no call of the library's integer rounding (lround, lrint, llround,
#    llrint) and no cast to an integer type of the result of a rounding
#    function (floor, ceil, trunc, round, rint, nearbyint).
# 2. clang-query, when installed: no conversion of a real to an integer type
#    at all, written or implicit, outside platform/numconv.h.
# Exits 1 when either finds a line, 0 otherwise.
set -uo pipefail

src=$(cd "${1:?usage: check-int-conversions.sh SRC_DIR [FOLDER ...]}" && pwd) || exit 2
shift
if [ $# -eq 0 ]; then
  set -- $(cd "$src" && ls -d */ | tr -d /) main.cpp
fi
files=()
for f in "$@"; do
  if [ -d "$src/$f" ]; then
    while IFS= read -r p; do files+=("$p"); done < <(find "$src/$f" -name '*.cpp' -o -name '*.h' | sort)
  elif [ -f "$src/$f" ]; then
    files+=("$src/$f")
  fi
done
found=0

# 1. The spellings grep can see.
int_type='(int|long|long long|unsigned|unsigned int|short|size_t|std::size_t|ptrdiff_t|std::ptrdiff_t|(std::)?u?int(8|16|32|64)_t)'
patterns=(
  '\b(std::)?l?l(round|rint)[fl]?[[:space:]]*\('
  "static_cast<[[:space:]]*${int_type}[[:space:]]*>[[:space:]]*\([[:space:]]*(std::)?(floor|ceil|trunc|round|rint|nearbyint)[fl]?[[:space:]]*\("
  '\((int|long|long long)\)[[:space:]]*\(?[[:space:]]*(std::)?(floor|ceil|trunc|round|rint|nearbyint)[fl]?[[:space:]]*\('
)
for p in "${patterns[@]}"; do
  while IFS= read -r hit; do
    case "$hit" in "$src/platform/numconv.h:"*) continue ;; esac
    echo "${hit#"$src/"}"
    found=1
  done < <(grep -nE "$p" "${files[@]}" /dev/null | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//')
done

# 2. Every conversion, as the compiler sees it.
if command -v clang-query >/dev/null 2>&1; then
  units=()
  for f in "${files[@]}"; do case "$f" in *.cpp) units+=("$f") ;; esac; done
  if [ ${#units[@]} -gt 0 ]; then
    matcher='castExpr(hasCastKind("CK_FloatingToIntegral"), isExpansionInFileMatching("'"$src"'/"), unless(isExpansionInFileMatching("platform/numconv.h")))'
    # The standard headers most files include, parsed once.
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    flags=(-std=c++20 -I"$src" -DNDEBUG -fno-math-errno -w)
    printf '#include <%s>\n' algorithm cmath string vector string_view cstring cstdint climits cstdio \
      cstdlib memory complex limits functional array numbers bit > "$tmp/std.h"
    if clang++ -x c++-header "${flags[@]}" "$tmp/std.h" -o "$tmp/std.h.pch" 2>/dev/null; then
      flags+=(-include-pch "$tmp/std.h.pch")
    fi
    while IFS= read -r loc; do
      file=${loc%%:*}; line=${loc#*:}
      echo "${file#"$src/"}:$line: $(sed -n "${line}p" "$file" | sed 's/^[[:space:]]*//')"
      found=1
    done < <(clang-query "${units[@]}" -c 'set output diag' -c "match $matcher" \
               -- "${flags[@]}" 2>/dev/null |
             grep -E '^/.*: note: "root" binds here' | sed -E 's/:[0-9]+: note:.*//' | sort -u)
  fi
else
  echo "note: clang-query is not installed; only the spellings were checked"
fi

if [ $found -ne 0 ]; then
  echo "Real-to-integer conversions above do not go through int_sat, nint_sat or llint_sat (platform/numconv.h)."
  exit 1
fi
echo "int conversions: ${#files[@]} files checked"

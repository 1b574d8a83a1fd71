#!/usr/bin/env bash
# Runs each libFuzzer target of a build folder for a number of seconds beyond
# its seed corpus (tests/data/fuzz/<name>/, read only). New inputs the fuzzer
# finds go to <build>/fuzz/corpus/<name>/; an input that crashes a target is
# kept as <build>/fuzz/crashes/<target>-crash-<hash> (or leak-, timeout-,
# oom-) and fails the run.
# Usage: scripts/run-fuzz.sh <build> <seconds> [fuzz_target ...]
set -uo pipefail
build=$(cd "$1" && pwd)
seconds=$2
shift 2
src=$(cd "$(dirname "$0")/.." && pwd)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$build"/fuzz/fuzz_*; do [ -x "$t" ] && targets+=("$(basename "$t")"); done
fi
if [ ${#targets[@]} -eq 0 ]; then echo "no fuzz target in $build/fuzz"; exit 1; fi
export OPENBLAS_NUM_THREADS=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
mkdir -p "$build/fuzz/crashes"
failed=()
for t in "${targets[@]}"; do
  exe=$build/fuzz/$t
  if [ ! -x "$exe" ]; then echo "fuzz target $t is not built"; failed+=("$t"); continue; fi
  name=${t#fuzz_}
  seeds=$src/tests/data/fuzz/$name
  corpus=$build/fuzz/corpus/$name
  mkdir -p "$corpus"
  [ -d "$seeds" ] || seeds=
  log=$build/fuzz/$t.log
  echo "fuzzing $t for $seconds s (log $log)"
  # The fuzzer writes what it finds into the first folder only. Its runs are
  # in the build folder: a target may write files in its working folder.
  if (cd "$build/fuzz" && "$exe" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
        -print_final_stats=1 -artifact_prefix="$build/fuzz/crashes/$t-" "$corpus" ${seeds:+"$seeds"}) \
        >"$log" 2>&1; then
    grep -aE "^stat::number_of_executed_units|^Done [0-9]+ runs" "$log" | tail -1 | sed 's/^/  /'
  else
    echo "  $t FAILED:"
    grep -aE "ERROR: |runtime error|SUMMARY|Test unit written|Deadly signal|==[0-9]+==" "$log" | head -15 | sed 's/^/  /'
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzz targets failed: ${failed[*]} (inputs in $build/fuzz/crashes)"
  exit 1
fi

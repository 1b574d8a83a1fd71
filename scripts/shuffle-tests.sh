#!/usr/bin/env bash
# Runs every test program of a build folder once more, whole, its tests in a
# shuffled order (JOBS programs at a time). The seed is printed first: the
# same order comes back with
#   <program> --gtest_shuffle --gtest_random_seed=<seed>
# Usage: scripts/shuffle-tests.sh <build>/tests [seed]
set -uo pipefail
dir=$(cd "$1" && pwd)
seed=${2:-$(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))}
jobs=${JOBS:-$(nproc)}
export OPENBLAS_NUM_THREADS=1
echo "Shuffled test order: seed $seed (one program again: <program> --gtest_shuffle --gtest_random_seed=$seed)"
shopt -s nullglob
programs=("$dir"/*_tests)
if [ ${#programs[@]} -eq 0 ]; then echo "no test program in $dir"; exit 1; fi
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
run_one() {
  local p=$1 name
  name=$(basename "$p")
  # The programs run in the folder ctest runs them in.
  (cd "$dir" && "$p" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1) >"$logs/$name.log" 2>&1
  echo $? >"$logs/$name.rc"
}
running=0
for p in "${programs[@]}"; do
  run_one "$p" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
done
wait
failed=()
for p in "${programs[@]}"; do
  name=$(basename "$p")
  if [ "$(cat "$logs/$name.rc" 2>/dev/null)" = 0 ]; then
    echo "  shuffled $name: passed"
  else
    echo "  shuffled $name: FAILED (seed $seed)"
    grep -E '^\[  FAILED  \]|ERROR: |runtime error' "$logs/$name.log" | sort -u | head -20
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Shuffled runs failed with seed $seed: ${failed[*]}"
  exit 1
fi

#!/usr/bin/env bash
# Runs the program on a shipped example input in a scratch run directory
# and tells where the listing and the output files are.
# Usage: run-example.sh <program> [deck] [run directory] [model file prefix]
# With a model file prefix P, examples/P.FEM is copied in as the top
# superelement's model file PT1.FEM, the name the deck's FMOD card asks for.
set -euo pipefail
exe=$(realpath "$1")
example=$(realpath "${2:-examples/jacket.inp}")
rundir=${3:-run}
model=${4:-}
modeldir=$(dirname "$example")
rm -rf "$rundir"
mkdir -p "$rundir"
cp "$example" "$rundir/HALDU.INP"
if [ -n "$model" ]; then cp "$modeldir/$model.FEM" "$rundir/${model}T1.FEM"; fi
cd "$rundir"
set +e
"$exe"
rc=$?
set -e
echo "Example:   $example"
echo "Exit code: $rc"
echo "Listing:   $(pwd)/HALDU.LIS"
for f in *; do
  case "$f" in HALDU.INP|HALDU.LIS|"${model:-/}T1.FEM") ;; *) echo "Output:    $(pwd)/$f" ;; esac
done
exit $rc

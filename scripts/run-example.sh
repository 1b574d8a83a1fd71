#!/usr/bin/env bash
# Runs the program on the shipped example input in a scratch run directory
# and tells where the listing is.
set -euo pipefail
exe=$(realpath "$1")
example=${2:-examples/jacket.inp}
rundir=run
rm -rf "$rundir"
mkdir -p "$rundir"
cp "$example" "$rundir/HALDU.INP"
cd "$rundir"
set +e
"$exe"
rc=$?
set -e
echo "Exit code: $rc"
echo "Listing:   $(pwd)/HALDU.LIS"
for f in *; do
  case "$f" in HALDU.INP|HALDU.LIS) ;; *) echo "Output:    $(pwd)/$f" ;; esac
done
exit $rc

#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for a few seconds each, starting
# from its seed corpus (tests/fuzz/corpus/<name>/) when there is one.
set -euo pipefail
build=$(cd "${1:-build-fuzz}" && pwd)
seconds=${2:-${FUZZ_SECONDS:-30}}
top=$(cd "$(dirname "$0")/.." && pwd)
found=0
for f in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  found=1
  name=$(basename "$f"); name=${name#fuzz_}
  work=$(mktemp -d)
  seeds=()
  [ -d "$top/tests/fuzz/corpus/$name" ] && seeds=("$top/tests/fuzz/corpus/$name")
  echo "== fuzz $name for ${seconds}s"
  (cd "$work" && "$f" -max_total_time="$seconds" -print_final_stats=1 "$work" "${seeds[@]}" 2>&1 | tail -n 12)
  rm -rf "$work"
done
[ $found = 1 ] || echo "no fuzz targets built"

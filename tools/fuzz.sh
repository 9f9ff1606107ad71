#!/usr/bin/env bash
# Runs fuzz targets of the fuzz build, each for the given seconds, starting
# from its seed corpus (tests/fuzz/corpus/<name>/) when there is one:
#   tools/fuzz.sh [BUILD [SECONDS [NAME...]]]
# Without names every target runs, one after another. Each says how many
# inputs it ran; a target that finds something leaves its crash input and
# log in a directory it names, and the script fails.
set -euo pipefail
build=$(cd "${1:-build-fuzz}" && pwd)
seconds=${2:-${FUZZ_SECONDS:-30}}
shift $(( $# < 2 ? $# : 2 ))
top=$(cd "$(dirname "$0")/.." && pwd)
targets=()
if [ $# -gt 0 ]; then
  for name in "$@"; do targets+=("$build/tests/fuzz/fuzz_$name"); done
else
  for f in "$build"/tests/fuzz/fuzz_*; do [ -x "$f" ] && targets+=("$f"); done
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built"; exit 1; }
failed=0
for f in "${targets[@]}"; do
  [ -x "$f" ] || { echo "no such fuzz target: $f"; failed=1; continue; }
  name=$(basename "$f"); name=${name#fuzz_}
  work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-$name.XXXXXX")
  mkdir "$work/corpus"
  seeds=()
  [ -d "$top/tests/fuzz/corpus/$name" ] && seeds=("$top/tests/fuzz/corpus/$name")
  echo "== fuzz $name for ${seconds}s"
  if (cd "$work" && "$f" -max_total_time="$seconds" -print_final_stats=1 \
        "$work/corpus" "${seeds[@]}" >"$work/log" 2>&1); then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log")
    echo "   $name: ${runs:-?} inputs ($rate a second), nothing found"
    rm -rf "$work"
  else
    tail -n 40 "$work/log"
    echo "   $name: FOUND SOMETHING; input and log kept in $work"
    failed=1
  fi
done
exit $failed

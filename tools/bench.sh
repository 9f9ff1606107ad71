#!/usr/bin/env bash
# Runs every benchmark program that bench/ built. On a shared machine the
# figures move with the load: each program runs pinned to one core
# (BENCH_CORE, default the last) where taskset is there, and the record
# manager's bench repeats every size BENCH_RUNS times (default 3), the
# stores taking turns, and reports the medians. The report's bench against
# its floor goes up to BENCH_REPORT_MAX ticklers (default 100000; 1000000
# writes 1.1 GB of sample files and takes minutes).
set -euo pipefail
build=${1:-build}
core=${BENCH_CORE:-$(($(nproc) - 1))}
runs=${BENCH_RUNS:-3}
reportmax=${BENCH_REPORT_MAX:-100000}
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "$core"); fi
found=0
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  found=1
  echo "== $(basename "$b")"
  case "$b" in
    *btree_bench) "${pin[@]}" "$b" --runs "$runs" ;;
    *report_floor) "${pin[@]}" "$b" --runs "$runs" --max "$reportmax" ;;
    *) "${pin[@]}" "$b" ;;
  esac
done
[ $found = 1 ] || echo "no benchmarks built"

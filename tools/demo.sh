#!/usr/bin/env bash
# Writes the sample databases into demo/ (once, for the current month) and
# starts the program there.
set -euo pipefail
build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
case $build in /*) ;; *) build=$top/$build ;; esac
calgen=$build/src/app/calgen
sampledb=$build/tools/sampledb/sampledb
for exe in "$calgen" "$sampledb"; do
  if [ ! -x "$exe" ]; then
    echo "demo: $exe is not built yet (run make first)" >&2
    exit 1
  fi
done
if [ ! -d "$top/demo" ]; then
  # Written aside and moved in place, so that an interrupted run leaves no
  # half-written demo/ behind to be taken for a finished one.
  tmp=$top/demo.tmp.$$
  trap 'rm -rf "$tmp"' EXIT
  "$sampledb" "$tmp"
  mv "$tmp" "$top/demo"
  trap - EXIT
fi
cd "$top/demo"
exec "$calgen"

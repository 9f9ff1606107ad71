#!/usr/bin/env bash
# Writes the sample databases into demo/ (once, for the current month) and
# starts the program there, when there is a terminal to start it in.
# Usage: demo.sh [BUILD_DIR [DEMO_DIR]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
demo=${2:-demo}
case $build in /*) ;; *) build=$top/$build ;; esac
case $demo in /*) ;; *) demo=$top/$demo ;; esac
calgen=$build/src/app/calgen
sampledb=$build/tools/sampledb/sampledb
for exe in "$calgen" "$sampledb"; do
  if [ ! -x "$exe" ]; then
    echo "demo: $exe is not built yet (run make first)" >&2
    exit 1
  fi
done
if [ ! -d "$demo" ]; then
  # Written aside and moved in place, so that an interrupted run leaves no
  # half-written demo/ behind to be taken for a finished one.
  tmp=$demo.tmp.$$
  trap 'rm -rf "$tmp"' EXIT
  "$sampledb" "$tmp"
  mv "$tmp" "$demo"
  trap - EXIT
fi
cd "$demo"
# The program's screen is the terminal the keys come from.
if [ ! -t 0 ] || ! { : </dev/tty; } 2>/dev/null; then
  echo "demo: the sample databases are in $demo; the demo needs a terminal:" >&2
  echo "demo: start it there in one, with: cd $demo && $calgen" >&2
  exit 0
fi
exec "$calgen"

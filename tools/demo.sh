#!/usr/bin/env bash
# Writes the sample databases into demo/ (once) and starts the program there.
set -euo pipefail
build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -x "$build/src/app/calgen" ]; then
  echo "The calendar generator is not built yet; nothing to start."
  exit 0
fi

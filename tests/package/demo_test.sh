#!/usr/bin/env bash
# `make demo` in a fresh build directory builds the program and the sample
# writer and nothing else (no test, no benchmark), and run without a
# terminal it writes the sample databases and says that the demo needs one.
# Usage: demo_test.sh SOURCE_DIR
set -euo pipefail
source=$1
scratch=$(mktemp -d /tmp/calgen-demo.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "demo test: $*" >&2; exit 1; }

# Unoptimised, as this is about what is built; no terminal: a session of its own.
status=0
setsid make -s -C "$source" demo BUILD="$scratch/build" DEMO="$scratch/demo" JOBS=4 \
  CMAKE_FLAGS=-DCMAKE_BUILD_TYPE=Debug </dev/null >"$scratch/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "make demo exited with $status: $(cat "$scratch/out")"

built=$(find "$scratch/build" -path '*/CMakeFiles' -prune -o -type f -perm -u+x -printf '%f\n' | sort | tr '\n' ' ')
[ "$built" = "calgen sampledb " ] || fail "make demo built: $built"
grep -q "the demo needs a terminal" "$scratch/out" || fail "no word of the terminal: $(cat "$scratch/out")"
grep -q "input not from console" "$scratch/out" && fail "the program was started without a terminal"
ls "$scratch/demo"/*.hdr >/dev/null 2>&1 || fail "no sample databases in the demo directory"

#!/usr/bin/env bash
# The program configures without GoogleTest and SQLite; asking for the tests
# or the benchmarks without them names the package to install.
set -euo pipefail
source=$1
scratch=$(mktemp -d /tmp/calgen-configure.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
without=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_SQLite3=ON)
fail() { echo "configure test: $*" >&2; exit 1; }

cmake -S "$source" -B "$scratch/plain" "${without[@]}" >/dev/null || fail "a plain configure fails"
grep -q "^BUILD_TESTING:BOOL=OFF" "$scratch/plain/CMakeCache.txt" || fail "tests on without GoogleTest"
if cmake -S "$source" -B "$scratch/tests" "${without[@]}" -DBUILD_TESTING=ON >/dev/null 2>"$scratch/err"; then
  fail "the tests configure without GoogleTest"
fi
grep -q libgtest-dev "$scratch/err" && grep -q libgmock-dev "$scratch/err" || fail "no package named: $(cat "$scratch/err")"
if cmake -S "$source" -B "$scratch/bench" "${without[@]}" -DBUILD_TESTING=OFF -DCALGEN_BENCHMARKS=ON >/dev/null 2>"$scratch/err"; then
  fail "the benchmarks configure without SQLite"
fi
grep -q "libsqlite3-dev" "$scratch/err" || fail "no package named: $(cat "$scratch/err")"

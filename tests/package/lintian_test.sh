#!/usr/bin/env bash
# The .deb as a distribution's checker sees it: no error and no warning,
# pedantic and experimental tags included; whatever else it says is shown.
# Usage: lintian_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d /tmp/calgen-lintian.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G DEB -B "$scratch" >/dev/null 2>&1) || { echo "cpack failed" >&2; exit 1; }
lintian --fail-on error,warning --pedantic -E -I --color never "$scratch"/*.deb

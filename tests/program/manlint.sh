#!/usr/bin/env bash
# A manual page that mandoc and man both read without a warning.
set -euo pipefail
page=$1
mandoc -T lint -W warning "$page"
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "$warnings" >&2
  exit 1
fi

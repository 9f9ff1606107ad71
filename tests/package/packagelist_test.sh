#!/usr/bin/env bash
# The README's install line names exactly the packages of .ci/packages,
# the list CI installs from.
# Usage: packagelist_test.sh SOURCE_DIR
set -euo pipefail
source=$1
listed=$(sed 's/#.*//' "$source/.ci/packages" | tr -s ' \n' '\n' | sed '/^$/d' | sort)
# The indented command and its continuation lines.
readme=$(sed -n '/^    apt-get install /,/[^\\]$/p' "$source/README.md" | tr -d '\\' | tr -s ' ' '\n' |
         sed '/^$/d' | grep -vx -e apt-get -e install | sort)
[ -n "$readme" ] || { echo "no apt-get install line in the README" >&2; exit 1; }
if [ "$listed" != "$readme" ]; then
  echo "the README and .ci/packages differ (< .ci/packages, > README):" >&2
  diff <(echo "$listed") <(echo "$readme") >&2
  exit 1
fi

#!/usr/bin/env bash
# The daily agenda examples as installed: systemd-analyze verifies the user
# units (their program and their manual page found), and the service's
# command and the cron line each write today's ticklers into the file they
# name.
# Usage: units_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d /tmp/calgen-units.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "units test: $*" >&2; exit 1; }
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
examples=$prefix/share/doc/calgen/examples

# The units name the packaged program; here it is in the scratch prefix.
mkdir "$scratch/units" "$scratch/run"
for unit in calgen-agenda.service calgen-agenda.timer; do
  sed "s|/usr/bin/calgen|$prefix/bin/calgen|g" "$examples/$unit" >"$scratch/units/$unit"
done
grep -q "^ExecStart=/usr/bin/calgen " "$examples/calgen-agenda.service" ||
  fail "the service does not start /usr/bin/calgen"
verified=$(cd "$scratch/units" && XDG_RUNTIME_DIR=$scratch/run MANPATH=$prefix/share/man \
           systemd-analyze --user verify calgen-agenda.timer calgen-agenda.service 2>&1) ||
  fail "systemd-analyze verify: $verified"
[ -z "$verified" ] || fail "systemd-analyze verify says: $verified"

# The service's command, %h being the home directory.
home=$scratch/home
mkdir "$home"
"$prefix/bin/sampledb" "$home/quillmate" >/dev/null
command=$(sed -n 's/^ExecStart=//p' "$scratch/units/calgen-agenda.service")
(cd / && env -i HOME="$home" sh -c "${command//%h/$home}") </dev/null || fail "the service's command failed"
grep -q "Total ticklers printed = " "$home/agenda.txt" || fail "no agenda from the service: $(cat "$home/agenda.txt")"
iconv -f UTF-8 -t UTF-8 "$home/agenda.txt" >/dev/null || fail "the agenda is not UTF-8"

# The cron line, as cron runs it: sh, a bare environment, the program on the path.
rm "$home/agenda.txt"
line=$(grep -v '^#' "$examples/crontab")
read -r _ _ _ _ _ cron <<<"$line"
[ "$(cut -d' ' -f1-5 <<<"$line")" = "0 6 * * *" ] || fail "the cron line is not daily at six: $line"
(cd / && env -i HOME="$home" PATH="$prefix/bin:/usr/bin:/bin" sh -c "$cron") </dev/null || fail "the cron line failed"
grep -q "Total ticklers printed = " "$home/agenda.txt" || fail "no agenda from the cron line"

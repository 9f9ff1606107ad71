#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs what was installed: the
# version, a sample set written with the installed help file, a report; the
# manual pages in place. Then the .deb holds the same files, and its
# programs and pages work from where it is unpacked.
set -euo pipefail
build=$1
source=$2
scratch=$(mktemp -d /tmp/calgen-install.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
files=(bin/calgen bin/sampledb bin/rectool share/calgen/orrery.hlp
       share/man/man1/calgen.1.gz share/man/man1/sampledb.1.gz share/man/man1/rectool.1.gz
       share/doc/calgen/copyright share/doc/calgen/changelog.gz
       share/doc/calgen/examples/calgen-agenda.service share/doc/calgen/examples/calgen-agenda.timer
       share/doc/calgen/examples/crontab share/bash-completion/completions/calgen
       share/zsh/vendor-completions/_calgen share/fish/vendor_completions.d/calgen.fish)
for f in "${files[@]}"; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done

"$prefix/bin/calgen" --version | head -1 | grep -qx "CALENDAR GENERATOR 3.1" || fail "calgen --version"

# The installed help file is the one copied, wherever the prefix is.
printf 'installed copy' >> "$prefix/share/calgen/orrery.hlp"
"$prefix/bin/sampledb" "$scratch/db" >/dev/null
cmp -s "$prefix/share/calgen/orrery.hlp" "$scratch/db/orrery.hlp" || fail "sampledb did not copy the installed help file"

(cd "$scratch/db" && "$prefix/bin/calgen" --report month --details --output - </dev/null) > "$scratch/installed.txt"
(cd "$scratch/db" && "$build/src/app/calgen" --report month --details --output - </dev/null) > "$scratch/built.txt"
grep -q "Total ticklers printed = " "$scratch/installed.txt" || fail "no report from the installed calgen"
cmp -s "$scratch/installed.txt" "$scratch/built.txt" || fail "the installed calgen reports otherwise"
"$prefix/bin/rectool" --ext .rem,.re check "$scratch/db/C" >/dev/null || fail "rectool check"
# F1 in a database directory without its own help file shows the installed one.
rm "$scratch/db/orrery.hlp"
socket=calgen-install-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$scratch"' EXIT
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 "cd '$scratch/db' && exec '$prefix/bin/calgen'"
shows() {
  for _ in $(seq 100); do
    tmux -L "$socket" capture-pane -p | grep -q "$1" && return 0
    sleep 0.05
  done
  return 1
}
shows "Choose month/year" || fail "the installed calgen did not start"
tmux -L "$socket" send-keys F1
shows "ON-LINE HELP" || fail "F1 does not show the installed help file"
tmux -L "$socket" kill-server

MANPATH=$prefix/share/man man -w calgen | grep -q "$prefix" || fail "man does not find calgen(1) in the prefix"

# make package: the same files under /usr.
(cd "$build" && cpack -G DEB -B "$scratch/package" >/dev/null) || fail "cpack"
deb=$(ls "$scratch"/package/*.deb)
listing=$(dpkg-deb -c "$deb")
for f in "${files[@]}"; do
  grep -q " \./usr/$f\$" <<<"$listing" || fail "usr/$f is not in the package"
done
dpkg-deb -x "$deb" "$scratch/root"
"$scratch/root/usr/bin/calgen" --help | grep -q -- "--report month|today" || fail "the packaged calgen --help"
man -l "$scratch/root/usr/share/man/man1/calgen.1.gz" 2>&1 | grep -q "Quillmate" || fail "man -l on the packaged page"
# The changelog's release is the package's.
version=$(dpkg-deb -f "$deb" Version)
zcat "$scratch/root/usr/share/doc/calgen/changelog.gz" | head -1 | grep -qF "calgen ($version)" ||
  fail "the changelog's first entry is not $version"

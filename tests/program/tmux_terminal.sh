#!/bin/bash
# The terminal host in a real terminal (tmux): keys arrive as their BIOS
# words, the frame shows with its glyphs, and the terminal comes back as it
# was after a normal end, after SIGTERM and a crash, with the farewell
# line kept, and across Ctrl-Z and fg; a pane too small shows the notice.
# Usage: tmux_terminal.sh path/to/termdriver
set -u
driver=$1
command -v tmux >/dev/null || { echo "tmux not installed: skipped"; exit 77; }

socket="calgen-e2e-$$"
work=$(mktemp -d)
tm() { tmux -L "$socket" "$@"; }
cleanup() { tm kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
# A time-out's SIGKILL ends this script and every process below it, but not
# the tmux server, a daemon: a watcher outside the script's process tree
# ends the server once the script has gone, however it went.
# (A zombie counts as gone.)
(setsid sh -c 'while grep -qs "^State:[[:space:]]*[^Z[:space:]]" /proc/"$1"/status; do sleep 0.2; done
               tmux -L "$2" kill-server' \
   watcher $$ "$socket" </dev/null >/dev/null 2>&1 &)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
screen() { tm capture-pane -p -t e2e; }

# Waits up to 10 s for a text on the screen.
waitfor() {
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never saw '$1'"; screen; return 1
}

# Starts the driver from the pane's shell, the terminal settings noted before and after.
run() {
  tm send-keys -t e2e "stty -g > $work/before; $driver --pidfile $work/pid $*; echo EXIT=\$?; stty -g > $work/after" Enter
  waitfor "DRIVER READY"
}

restored() {
  local what=$1 code=$2
  waitfor "EXIT=$code" || return
  sleep 0.2
  [ "$(tm display -p -t e2e '#{alternate_on}')" = 0 ] || fail "$what: still on the alternate screen"
  [ "$(tm display -p -t e2e '#{cursor_flag}')" = 1 ] || fail "$what: cursor hidden"
  cmp -s "$work/before" "$work/after" || fail "$what: terminal settings not restored"
}

tm -f /dev/null new-session -d -s e2e -x 80 -y 25 "env -u COLORTERM PS1='$ ' sh" || { echo "tmux cannot start: skipped"; exit 77; }
sleep 0.3

# Keys, one at a time as typed, and the words they must give.
keys=(Up Down Left Right Home End PPage NPage IC DC F1 F2 F5 F10 F12 BTab Escape Enter C-j BSpace
      Tab C-Up C-Right C-Left C-Home C-End C-PPage C-NPage M-q C-x C-y C-c a Z 7 Space)
words=(4800 5000 4B00 4D00 4700 4F00 4900 5100 5200 5300 3B00 3C00 3F00 4400 8600 0F00 011B 1C0D
       240A 0E08 0F09 8D00 7400 7300 7700 7500 8400 7600 1000 2D18 1519 2E03 1E61 2C5A 0837 3920)

run
screen | grep -qF "╔═══" || fail "frame glyphs missing"
screen | grep -qF "████" || fail "colour bar missing"
screen | grep -qF "deferred stderr" && fail "standard error shown while the screen is up"
for k in "${keys[@]}"; do
  tm send-keys -t e2e "$k"
  sleep 0.06
done
expected=$(printf '%s ' "${words[@]}")
got=""
for _ in $(seq 50); do
  got=$(screen | grep '^KEYS:' | sed 's/^KEYS: *//' | tr -s ' \n' ' ')
  [ "$got" = "$expected" ] && break
  sleep 0.1
done
[ "$got" = "$expected" ] || { fail "key words"; echo " expected: $expected"; echo " got:      $got"; }
tm send-keys -t e2e q
restored "normal end" 0
screen | grep -qF "termdriver: deferred stderr" || fail "held standard error not shown after the end"

# SIGTERM while the screen is up.
tm send-keys -t e2e clear Enter
run
kill -TERM "$(cat "$work/pid")"
restored "SIGTERM" 143

# A crash while the screen is up.
tm send-keys -t e2e clear Enter
run
tm send-keys -t e2e '!'
restored "SIGSEGV" 139

# The farewell line stays on the normal screen.
tm send-keys -t e2e clear Enter
run --farewell
tm send-keys -t e2e q
restored "farewell" 0
screen | grep -qF "Returning back to Quillmate ... standby" || fail "farewell line not kept"

# Ctrl-Z gives the terminal back and suspends; fg takes it again and repaints.
tm send-keys -t e2e clear Enter
run
tm send-keys -t e2e C-z
restored "Ctrl-Z" 148
tm send-keys -t e2e clear Enter fg Enter
waitfor "DRIVER READY"
[ "$(tm display -p -t e2e '#{alternate_on}')" = 1 ] || fail "resumed: not on the alternate screen"
tm send-keys -t e2e x
waitfor "KEYS: 2D78"
tm send-keys -t e2e q
sleep 0.5
[ "$(tm display -p -t e2e '#{alternate_on}')" = 0 ] || fail "after resuming: still on the alternate screen"

# Too small: a one-line notice; enlarged again, the screen is back.
tm send-keys -t e2e clear Enter
run
tm resize-window -t e2e -x 70 -y 20 2>/dev/null && {
  waitfor "resize the window to at least 80 x 25"
  tm resize-window -t e2e -x 80 -y 25
  waitfor "DRIVER READY"
}
tm send-keys -t e2e q
restored "after resizing" 0

[ "$failures" = 0 ] && echo "all passed"
exit $((failures > 0))

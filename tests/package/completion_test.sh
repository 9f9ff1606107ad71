#!/usr/bin/env bash
# Shell completion as installed: the shell finds the file where it looks
# (bash-completion, zsh's vendor completions, fish's vendor completions) and
# completes option names, option values and database names. Bash and zsh
# run interactively in tmux and get a real Tab; fish answers `complete -C`.
# Usage: completion_test.sh bash|zsh|fish BUILD_DIR
set -euo pipefail
shell=$1
build=$2
scratch=$(mktemp -d /tmp/calgen-completion.XXXXXX)
# A server per case, so that none starts while the last one is going away.
socket=
trap '[ -z "$socket" ] || tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
mkdir -p "$scratch/db/archive"
touch "$scratch/db/ACME.hdr" "$scratch/db/clients.HDR" "$scratch/db/ACME.dt" "$scratch/db/notes.txt"
failures=0
cases_run=0
fail() { echo "FAIL [$shell] $*" >&2; failures=$((failures + 1)); }

# The line typed, the keys pressed after it (in bash and zsh), the candidates
# that must be offered, words that must not.
cases=(
  "calgen --form|Tab|--format|"
  "calgen --r|Tab|--report|"
  "calgen --format |Tab Tab|html ics pdf text utf8|wall month"
  "calgen --layout |Tab Tab|report wall|utf8"
  "calgen --report |Tab Tab|month today|wall"
  "calgen --filter |Tab Tab|notdone done na all|today"
  "calgen --dir db |Tab Tab|ACME clients|notes archive"
  "calgen --dir=db cl|Tab|clients|"
  "calgen --dir db --databases ACME,cl|Tab|ACME,clients|"
  "calgen --dir db --databases |Tab Tab|ACME clients all|notes"
  "calgen --output db/n|Tab|db/notes.txt|"
)

pane() { tmux -L "$socket" capture-pane -p -t c; }
# Up to 5 s for every word to show.
shows() {
  local word
  for _ in $(seq 50); do
    for word in $1; do pane | grep -qw -- "$word" || { sleep 0.1; continue 2; }; done
    return 0
  done
  return 1
}

interactive() {
  case $shell in
    bash)
      printf '%s\n' "PS1='READY> '" "source /usr/share/bash-completion/bash_completion" >"$scratch/bashrc"
      echo "bash --noprofile --rcfile $scratch/bashrc -i" ;;
    zsh)
      printf '%s\n' "fpath=($prefix/share/zsh/vendor-completions \$fpath)" \
        "autoload -U compinit && compinit -u -d $scratch/zcompdump" "PS1='READY> '" >"$scratch/.zshrc"
      echo "zsh -i" ;;
  esac
}

# Each case in a fresh shell, so that one leaves nothing on the screen for the next.
tmuxcase() {
  local line=$1 keys=$2 want=$3 unwanted=$4 word
  socket=calgen-completion-$$-$((++cases_run))
  local environment="HOME=$scratch ZDOTDIR=$scratch TERM=xterm PATH=$prefix/bin:/usr/bin:/bin"
  environment+=" XDG_DATA_DIRS=$prefix/share:/usr/share"
  tmux -L "$socket" -f /dev/null new-session -d -s c -x 120 -y 30 -c "$scratch" \
    "env -i $environment $(interactive)" || { fail "tmux did not start"; return; }
  shows "READY" || { fail "the shell did not start: $(pane)"; return; }
  tmux -L "$socket" send-keys -t c -l "$line"
  for key in $keys; do
    tmux -L "$socket" send-keys -t c "$key"
    sleep 0.3
  done
  if ! shows "$want"; then
    fail "'$line' $keys: wanted $want"$'\n'"$(pane)"
  else
    for word in $unwanted; do
      ! pane | grep -qw -- "$word" || fail "'$line' $keys: $word shown"$'\n'"$(pane)"
    done
  fi
  tmux -L "$socket" kill-server 2>/dev/null || true
}

# Fish says what it would offer for the word at the end of the line.
fishcase() {
  local line=$1 want=$3 unwanted=$4 got word
  got=$(cd "$scratch" && env -i HOME="$scratch" PATH="$prefix/bin:/usr/bin:/bin" \
        XDG_DATA_DIRS="$prefix/share:/usr/share" fish -c "complete -C '$line'" | cut -f1)
  for word in $want; do
    grep -qxF -- "$word" <<<"$got" || fail "'$line': wanted $word, got:"$'\n'"$got"
  done
  for word in $unwanted; do
    ! grep -qw -- "$word" <<<"$got" || fail "'$line': $word offered"
  done
}

for c in "${cases[@]}"; do
  IFS='|' read -r line keys want unwanted <<<"$c"
  if [ "$shell" = fish ]; then fishcase "$line" "$keys" "$want" "$unwanted"
  else tmuxcase "$line" "$keys" "$want" "$unwanted"
  fi
done
[ "$failures" -eq 0 ]

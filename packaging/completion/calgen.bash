# bash completion for calgen(1)

# The databases of the --dir given so far, else of the current directory:
# the base names of the *.hdr files, matched without regard to case.
_calgen_databases() {
  local dir=. i f
  for ((i = 1; i < COMP_CWORD; i++)); do
    if [[ ${COMP_WORDS[i]} == --dir ]]; then
      [[ ${COMP_WORDS[i + 1]} == = ]] && dir=${COMP_WORDS[i + 2]} || dir=${COMP_WORDS[i + 1]}
    fi
  done
  dir=${dir/#\~/$HOME}
  for f in "$dir"/*.[hH][dD][rR]; do
    [[ -f $f ]] || continue
    f=${f##*/}
    printf '%s\n' "${f%.*}"
  done
}

_calgen() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  # "--format=p" arrives as three words: --format, = and p.
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = && COMP_CWORD -ge 2 ]]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  local IFS=$'\n'
  case $prev in
    --report) COMPREPLY=($(compgen -W $'month\ntoday' -- "$cur")); return ;;
    --filter) COMPREPLY=($(compgen -W $'notdone\ndone\nna\nall' -- "$cur")); return ;;
    --format) COMPREPLY=($(compgen -W $'text\nutf8\npdf\nics\nhtml' -- "$cur")); return ;;
    --layout) COMPREPLY=($(compgen -W $'report\nwall' -- "$cur")); return ;;
    --paper) COMPREPLY=($(compgen -W $'a4\nletter\na3\nlegal' -- "$cur")); return ;;
    --months) COMPREPLY=($(compgen -W "$(seq 12)" -- "$cur")); return ;;
    --databases)
      # A comma-separated list: the name after the last comma.
      local done=
      [[ $cur == *,* ]] && done=${cur%,*},
      COMPREPLY=($(compgen -P "$done" -W "$(_calgen_databases)"$'\nall' -- "${cur##*,}"))
      return ;;
    --output) compopt -o filenames; COMPREPLY=($(compgen -f -- "$cur")); return ;;
    --dir) compopt -o filenames; COMPREPLY=($(compgen -d -- "$cur")); return ;;
    --month | --width) return ;;
  esac
  if [[ $cur == -* ]]; then
    local options=(--report --month --databases --filter --company --calendar --details --months --layout
                   --paper --portrait --width --format --output --force --dir --help --version)
    COMPREPLY=($(compgen -W "${options[*]}" -- "$cur"))
  else
    COMPREPLY=($(compgen -W "$(_calgen_databases)" -- "$cur"))
  fi
}
complete -F _calgen calgen

# SPDX-License-Identifier: GPL-3.0-or-later
# Completion of kavelo-cli's command line in bash: its options, the boards,
# the piece letters of --fix and --orientations, and file names.

_kavelo_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} option="" whole=""
  local pieces="X W T Z N F U Y V L I P"
  # "--option=value" reaches here as three words when '=' breaks words (the
  # default), as one when it does not.
  if [[ $cur == "=" ]]; then
    option=$prev cur=""
  elif [[ $prev == "=" && $COMP_CWORD -ge 2 ]]; then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then
    option=${cur%%=*} cur=${cur#*=} whole="$option="
  else
    case $prev in --board | --fix | --format | --svg | --first | --threads) option=$prev ;; esac
  fi

  COMPREPLY=()
  case $option in
  --board)
    COMPREPLY=($(compgen -W "6x10 5x12 4x15 3x20 8x8 2x3x10 2x5x6 3x4x5 -" -- "$cur") $(compgen -f -- "$cur"))
    ;;
  --fix | --orientations)
    COMPREPLY=($(compgen -W "$pieces" -- "${cur^^}"))
    [[ $option == --fix ]] && compopt -o nospace 2>/dev/null
    ;;
  --format)
    COMPREPLY=($(compgen -W "text json" -- "$cur"))
    ;;
  --svg)
    COMPREPLY=($(compgen -f -- "$cur"))
    ;;
  --threads)
    COMPREPLY=($(compgen -W "$(seq 1 "$(nproc 2>/dev/null || echo 1)")" -- "$cur"))
    ;;
  --first) ;;
  *)
    COMPREPLY=($(compgen -W "--count --first --board= --distinct --fix --format= --svg=
                             --threads= --orientations --orientations= --help --version" -- "$cur"))
    [[ ${COMPREPLY[*]} == *= ]] && compopt -o nospace 2>/dev/null
    ;;
  esac
  [[ -n $whole ]] && COMPREPLY=("${COMPREPLY[@]/#/$whole}")
  return 0
}
complete -F _kavelo_cli kavelo-cli

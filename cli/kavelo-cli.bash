# SPDX-License-Identifier: GPL-3.0-or-later
# Completion of kavelo-cli's command line in bash: its options, the boards,
# the piece sets, the piece letters of --fix and --orientations, and file
# names.
# The words below are the program's table of options (cli/options.cpp); a
# test holds them to it.

_kavelo_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} option="" whole=""
  local options="--count --first --board= --pieces= --distinct --fix --threads= --format= --svg= --orientations --orientations= --help --version"
  local valued="--first --board --pieces --fix --threads --format --svg"
  local boards="6x10 5x12 4x15 3x20 8x8 2x3x10 2x5x6 3x4x5 -"
  local sets="pentominoes one-sided-pentominoes tetrominoes one-sided-tetrominoes hexominoes pentacubes -"
  local pieces="X W T Z N F U Y V L I P"
  local formats="text json"
  # "--option=value" reaches here as three words when '=' breaks words (the
  # default), as one when it does not; a valued option's value may also be
  # the next word.
  if [[ $cur == "=" ]]; then
    option=$prev cur=""
  elif [[ $prev == "=" && $COMP_CWORD -ge 2 ]]; then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then
    option=${cur%%=*} cur=${cur#*=} whole="$option="
  elif [[ " $valued " == *" $prev "* ]]; then
    option=$prev
  fi

  COMPREPLY=()
  case $option in
  --board)
    COMPREPLY=($(compgen -W "$boards" -- "$cur") $(compgen -f -- "$cur"))
    ;;
  --pieces)
    COMPREPLY=($(compgen -W "$sets" -- "$cur") $(compgen -f -- "$cur"))
    ;;
  --fix | --orientations)
    COMPREPLY=($(compgen -W "$pieces" -- "${cur^^}"))
    [[ $option == --fix ]] && compopt -o nospace 2>/dev/null
    ;;
  --format)
    COMPREPLY=($(compgen -W "$formats" -- "$cur"))
    ;;
  --svg)
    COMPREPLY=($(compgen -f -- "$cur"))
    ;;
  --threads)
    COMPREPLY=($(compgen -W "$(seq 1 "$(nproc 2>/dev/null || echo 1)")" -- "$cur"))
    ;;
  --first) ;;
  *)
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    [[ ${COMPREPLY[*]} == *= ]] && compopt -o nospace 2>/dev/null
    ;;
  esac
  [[ -n $whole ]] && COMPREPLY=("${COMPREPLY[@]/#/$whole}")
  return 0
}
complete -F _kavelo_cli kavelo-cli

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# kavelo-cli --pieces side by side with the dancing-links solver (dlx_solve,
# the exact-cover yardstick as a program) on the rows of the README's table:
# each row's count from both, and the CPU seconds and peak resident size of
# one run of each, one thread each.
# "pentominoes" is the default set, counted by its own engine.
# Usage: bench/pieces_vs_dlx.sh [BUILD_DIR] [--long]
#   BUILD_DIR: a release build (build/release when not given)
#   --long: also the rows that take minutes (8 x 8 with the square, the
#           3 x 4 x 5 box, one-sided pentominoes on 5 x 18)
set -euo pipefail
build=${1:-build/release}
long=${2:-}
cli=$build/cli/kavelo-cli
dlx=$build/bench/dlx_solve
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

lines() { # COUNT TEXT: TEXT on COUNT lines
  for _ in $(seq "$1"); do echo "$2"; done
}
lines 3 .............................. >"$tmp/3x30"
lines 5 .................. >"$tmp/5x18"
lines 5 .......... >"$tmp/5x10"
lines 6 .......... >"$tmp/6x10"
lines 8 ........ >"$tmp/8x8-full"
{ lines 4 ..... && echo - && lines 4 ..... && echo - && lines 4 .....; } >"$tmp/3x4x5"
printf '%s\n' LLLL L... '' .X. XXX .X. '' 'L: *' 'X: *' >"$tmp/l-and-x"
printf '%s\n' IIIII '' U.U UUU '' .X. XXX .X. '' 'I: *' 'U: *' 'X: *' >"$tmp/i-u-and-x"
printf '%s\n' .X. XXX .X. '' W.. WW. .WW '' TTT .T. .T. '' ZZ. .Z. .ZZ '' NN.. .NNN '' \
  .FF FF. .F. '' U.U UUU '' ..Y. YYYY '' V.. V.. VVV '' ...L LLLL '' IIIII '' PP PP P. >"$tmp/twelve"
{ cat "$tmp/twelve" && printf '%s\n' '' OO OO; } >"$tmp/square-and-twelve"
printf '%s\n' 'LLLL NNN. PPP UUU VVV YYYY ZZ. RRR' 'L... ..NN PP. U.U V.. .Y.. .Z. RRR' \
  '.... .... ... ... V.. .... .ZZ ...' >"$tmp/calendar"
printf '%s\n' '......#' '.....x#' '.......' '.......' '...x...' '.......' '...####' >"$tmp/december-18"
# Irregular solids: the 2 x 5 x 6 box with one cube moved on top, and two
# layers of a shape with two packings.
{ lines 5 ...... && echo - && lines 4 ...... && echo '#.....' && echo - && echo '.#####'; } >"$tmp/cube-moved"
two=('.....##' '....###' '.......' '.....##' '....###' '....###' '###.###')
{ printf '%s\n' "${two[@]}" && echo - && printf '%s\n' "${two[@]}"; } >"$tmp/two-layers"

rows=(
  "one-sided-pentominoes 3x30"
  "$tmp/twelve 6x10"
  "$tmp/calendar december-18"
  "$tmp/l-and-x 5x10"
  "$tmp/i-u-and-x 5x10"
  "pentominoes two-layers"
  "pentominoes cube-moved"
  "$tmp/twelve cube-moved"
)
if [ "$long" = --long ]; then
  rows+=("$tmp/square-and-twelve 8x8-full" "$tmp/square-and-twelve 8x8-full --distinct"
    "pentominoes 3x4x5" "pentominoes 3x4x5 --distinct"
    "$tmp/twelve 3x4x5" "one-sided-pentominoes 5x18")
fi

printf '%-40s %10s %10s %10s %8s\n' "pieces on board" count cli_cpu_s dlx_cpu_s ratio
for row in "${rows[@]}"; do
  # A third word is an option for kavelo-cli alone: with --distinct the
  # yardstick still counts every tiling (it knows no classes).
  read -r pieces board option <<<"$row"
  /usr/bin/time -f '%U %S %M' -o "$tmp/a" "$cli" --pieces="$pieces" --board="$tmp/$board" --count \
    --threads=1 ${option:+"$option"} >"$tmp/a.out"
  /usr/bin/time -f '%U %S %M' -o "$tmp/b" "$dlx" --pieces="$pieces" --board="$tmp/$board" >"$tmp/b.out"
  [ -n "$option" ] || [ "$(cat "$tmp/a.out")" = "$(cat "$tmp/b.out")" ] ||
    echo "counts differ: $(cat "$tmp/a.out") / $(cat "$tmp/b.out")"
  read -r au as am <"$tmp/a"
  read -r bu bs bm <"$tmp/b"
  printf '%-40s %10s %10.2f %10.2f %8.3f   (peak %d / %d KB)\n' "$(basename "$pieces") on $board${option:+ $option}" \
    "$(cut -d' ' -f1 "$tmp/a.out")" "$(echo "$au + $as" | bc)" "$(echo "$bu + $bs" | bc)" \
    "$(echo "scale=3; ($au + $as + 0.001) / ($bu + $bs + 0.001)" | bc)" "$am" "$bm"
done

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# kavelo-cli run from a shell, the way a person or a script runs it: its exit
# status and what it says on stderr on bad usage, when its output cannot be
# written, and when Ctrl+C stops it on a terminal.
# Usage: shell_checks.sh PROGRAM CASE [ARGUMENT]
set -u
prog=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# expect STATUS PATTERN: the run ended with STATUS and wrote exactly one line
# to stderr, matching the extended regular expression PATTERN.
expect() {
  [ "$status" -eq "$1" ] || fail "exit status $status, expected $1; stderr: $(cat -A "$tmp/err")"
  [ "$(wc -l <"$tmp/err")" -eq 1 ] && [ "$(tail -c 1 "$tmp/err")" = "" ] ||
    fail "stderr is not one line: $(cat -A "$tmp/err")"
  grep -Eq "$2" "$tmp/err" || fail "stderr does not match '$2': $(cat "$tmp/err")"
}

# interrupt_once_caught PID SECONDS: once the program catches SIGINT (slow to
# start under the sanitizers), lets it run SECONDS more, then sends SIGINT.
interrupt_once_caught() {
  for _ in $(seq 1000); do
    caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null)
    [ -n "$caught" ] && (((16#$caught & 2) != 0)) && break
    sleep 0.01
  done
  sleep "$2"
  kill -INT "$1"
}

# wait_for_pipe PID: waits until the program waits in a write to a full pipe.
wait_for_pipe() {
  for _ in $(seq 1000); do
    grep -q 'pipe_write\|wait_woken' "/proc/$1/wchan" 2>/dev/null && break
    sleep 0.01
  done
}

# A board of 60 cells with no turn or mirror image of its own: the 10 x 6
# rectangle with the cell at its top right moved under its bottom left. Its
# search runs for seconds.
lopsided() {
  printf '%s\n' .........# .......... .......... .......... .......... .......... .
}

case $2 in
bad_option)
  "$prog" --bogus >"$tmp/out" 2>"$tmp/err"
  status=$?
  expect 2 "^kavelo-cli: '--bogus': unknown option \(try --help\)$"
  [ ! -s "$tmp/out" ] || fail "stdout is not empty: $(cat "$tmp/out")"
  ;;
count_to_full_disk)
  "$prog" --count >/dev/full 2>"$tmp/err"
  status=$?
  expect 1 "^kavelo-cli: cannot write the output: No space left on device$"
  ;;
help_to_full_disk)
  "$prog" --help >/dev/full 2>"$tmp/err"
  status=$?
  expect 1 "^kavelo-cli: cannot write the output: No space left on device$"
  ;;
first_to_closed_stdout)
  "$prog" --first 3 >&- 2>"$tmp/err"
  status=$?
  expect 1 "^kavelo-cli: cannot write the output: Bad file descriptor$"
  ;;
first_into_head)
  # With SIGPIPE ignored a write to a pipe nobody reads fails with EPIPE.
  trap '' PIPE
  "$prog" --first 100000 2>"$tmp/err" | head -n 1 >"$tmp/out"
  status=${PIPESTATUS[0]}
  expect 1 "^kavelo-cli: cannot write the output: Broken pipe$"
  [ "$(cat "$tmp/out")" = "#1" ] || fail "head got: $(cat "$tmp/out")"
  ;;
ctrl_c_on_terminal)
  # script(1) runs the count from a shell script on a pseudo-terminal; Ctrl+C
  # is typed as soon as the progress line is on the screen. A program that
  # ends by the signal stops the script too; one that only exits with status
  # 130 lets it go on. (A command started with & has SIGINT ignored: env gives
  # script the default back, as a shell's foreground job has it.)
  command -v script >/dev/null || {
    echo "script(1) is not installed: skipped"
    exit 77
  }
  mkfifo "$tmp/keys"
  lopsided >"$tmp/board"
  SHELL=$BASH env --default-signal=INT script -qfec "'$prog' --board='$tmp/board' --count; echo the script went on" /dev/null \
    <"$tmp/keys" >"$tmp/screen" 2>&1 &
  exec 3>"$tmp/keys"
  for _ in $(seq 500); do
    grep -q "so far" "$tmp/screen" && break
    sleep 0.01
  done
  printf '\003' >&3
  wait $!
  status=$?
  exec 3>&-
  screen=$(cat -A "$tmp/screen")
  [ "$status" -eq 130 ] || fail "exit status $status, expected 130 (ended by SIGINT); screen: $screen"
  ! grep -q "went on" <<<"$screen" || fail "not ended by SIGINT: $screen"
  grep -Eq "^\^M[0-9]+ solutions so far, [0-9.]+ s" <<<"$screen" ||
    fail "no progress line on the screen: $screen"
  # The progress line is cleared, then one line says how far the search got.
  grep -Eq '\^M\^\[\[Kkavelo-cli: interrupted after [0-9.]+ s; solutions found so far: [0-9]+\^M\$$' \
    <<<"$screen" || fail "the progress line is not cleared and followed by the message: $screen"
  ;;
ctrl_c_every_mode)
  # Ctrl+C in the middle of each kind of run: the tiling engine counting,
  # counting distinct tilings and listing (text and JSON), and listing into
  # a pipe that nobody reads, which a second Ctrl+C gives up. Each ends by
  # SIGINT with the one line that says how far it got; the JSON is closed so
  # it parses.
  # (A command started with & has SIGINT ignored: env gives it the default
  # back, as a shell's foreground job has it.)
  lopsided >"$tmp/board"
  for mode in "--count" "--count --distinct" "--first 100000" "--first 100000 --format=json" \
    "solve"; do
    if [ "$mode" = solve ]; then
      # Nobody reads the pipe: once its buffer is full the program waits
      # in a write, which Ctrl+C cuts short.
      mkfifo "$tmp/pipe"
      exec 4<>"$tmp/pipe"
      env --default-signal=INT "$prog" --first 1000 2>"$tmp/err" >"$tmp/pipe" &
      pid=$!
    else
      # shellcheck disable=SC2086 # the mode's words are its arguments
      env --default-signal=INT "$prog" --board="$tmp/board" $mode >"$tmp/out" 2>"$tmp/err" &
      pid=$!
    fi
    interrupt_once_caught $pid 0.2
    if [ "$mode" = solve ]; then
      sleep 0.2
      kill -INT $pid
    fi
    wait $pid
    status=$?
    case $mode in
    --count*) expect 130 "^kavelo-cli: interrupted after [0-9.]+ s; solutions found so far: [0-9]+$" ;;
    *) expect 130 "^kavelo-cli: interrupted after [0-9.]+ s; solutions written: [0-9]+$" ;;
    esac
    [ "$mode" = solve ] && exec 4<&-
    if [ "$mode" = "--first 100000 --format=json" ]; then
      python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); assert not d["complete"]' "$tmp/out" ||
        fail "the JSON cut short by Ctrl+C does not parse: $(tail -c 200 "$tmp/out")"
    fi
  done
  ;;
ctrl_c_ignored_in_background)
  # A command that a script starts in the background has SIGINT ignored, so
  # that Ctrl+C in the terminal is not for it; the count must not catch it.
  # (The lopsided board's count runs long enough to be there for the signal.)
  lopsided >"$tmp/board"
  (
    trap '' INT
    exec "$prog" --board="$tmp/board" --count
  ) >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  sleep 0.2
  kill -INT $pid
  wait $pid
  status=$?
  [ "$status" -eq 0 ] || fail "exit status $status, expected 0; stderr: $(cat "$tmp/err")"
  [ "$(cat "$tmp/out")" = "6842 : complete!" ] || fail "stdout: $(cat "$tmp/out")"
  ;;
man_page_lists_every_option)
  man=$3
  options=$("$prog" --help | grep -oE -- '--[a-z]+' | sort -u)
  [ -n "$options" ] || fail "no option in --help"
  for option in $options; do
    grep -qF -- "${option//-/\\-}" "$man" || fail "the manual page does not mention $option"
  done
  version=$("$prog" --version)
  grep -qF "${version//-/\\-}" "$man" || fail "the manual page does not give the version '$version'"
  ;;
version)
  # ARGUMENT: the project's version.
  out=$("$prog" --version 2>"$tmp/err")
  status=$?
  [ "$status" -eq 0 ] && [ "$out" = "kavelo-cli $3" ] && [ ! -s "$tmp/err" ] ||
    fail "--version: status $status, printed '$out', said '$(cat "$tmp/err")'"
  "$prog" --help | grep -q -- "--version" || fail "--help does not list --version"
  ;;
window_board_unchanged)
  # ARGUMENT: the hashes of what the program printed on the window's board
  # before it took other boards; the same with and without --board=6x10.
  checked=0
  while read -r hash args; do
    [[ $hash == "#"* || -z $hash ]] && continue
    for board in "" --board=6x10; do
      # shellcheck disable=SC2086 # the arguments are split at spaces
      got=$("$prog" $board $args | sha256sum | cut -d' ' -f1)
      [ "$got" = "$hash" ] || fail "kavelo-cli $board $args prints something else than before"
      checked=$((checked + 1))
    done
  done <"$3"
  [ "$checked" -ge 20 ] || fail "only $checked runs compared"
  ;;
board_files)
  # A board from a file and from standard input; bad ones refused in one line.
  lopsided >"$tmp/board"
  printf '%s\r\n' ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... >"$tmp/5x12"
  [ "$("$prog" --board="$tmp/5x12" --count)" = "4040 : complete!" ] || fail "a 12 x 5 board drawn in a file"
  [ "$("$prog" --board=- --count --distinct <"$tmp/5x12")" = "1010 : complete!" ] ||
    fail "a 12 x 5 board from standard input"
  "$prog" --board="$tmp/board" --first 1 >"$tmp/out" 2>"$tmp/err" || fail "the lopsided board: $(cat "$tmp/err")"
  grep -qx '[A-Z]\{9\}#' "$tmp/out" || fail "the lopsided board's first row: $(cat "$tmp/out")"
  head -c 100000 /dev/urandom >"$tmp/noise"
  : >"$tmp/empty"
  for bad in /dev/zero "$tmp/noise" "$tmp/empty" "$tmp" "$tmp/none"; do
    "$prog" --board="$bad" --count >"$tmp/out" 2>"$tmp/err"
    status=$?
    expect 2 "^kavelo-cli: --board '.*': "
    [ ! -s "$tmp/out" ] || fail "stdout is not empty: $(cat "$tmp/out")"
  done
  printf '.....\n' | "$prog" --board=- --first 1 >"$tmp/out" 2>"$tmp/err"
  status=$?
  expect 2 "^kavelo-cli: --board '-': line 1: the board ends with 5 cells \('.'\); it needs exactly 60$"
  ;;
pieces_counts)
  # Other pieces through the program: the published counts of 5 x 10 tiled
  # by copies of L and X and of I, U and X, and a board file with a hole.
  printf '%s\n' LLLL L... '' .X. XXX .X. '' 'L: *' 'X: *' >"$tmp/lx"
  printf '%s\n' IIIII '' U.U UUU '' .X. XXX .X. '' 'I: *' 'U: *' 'X: *' >"$tmp/iux"
  [ "$("$prog" --pieces="$tmp/lx" --board=5x10 --count)" = "36 : complete!" ] || fail "5 x 10 by L and X"
  [ "$("$prog" --pieces="$tmp/iux" --board=5x10 --count)" = "122 : complete!" ] || fail "5 x 10 by I, U and X"
  [ "$("$prog" --pieces=- --board=5x10 --count <"$tmp/iux")" = "122 : complete!" ] ||
    fail "the pieces from standard input"
  # The tetrominoes cannot tile a rectangle (a colouring shows it): none.
  [ "$("$prog" --pieces=tetrominoes --board=4x5 --count)" = "0 : complete!" ] || fail "tetrominoes on 4 x 5"
  # Nor can the 35 hexominoes tile 6 x 35: answered at once, where a search
  # would go on for ages.
  [ "$(timeout 20 "$prog" --pieces=hexominoes --board=6x35 --count)" = "0 : complete!" ] ||
    fail "hexominoes on 6 x 35"
  # A board file with a hole in it, and a piece drawn in it by name fixed.
  printf '%s\n' .......... ....##.... .......... >"$tmp/holed"
  printf '%s\n' AA '' 'A: *' >"$tmp/dominoes"
  [ "$("$prog" --pieces="$tmp/dominoes" --board="$tmp/holed" --count)" = "$("$prog" --pieces="$tmp/dominoes" --board="$tmp/holed" --first 100000 | grep -c '^#[0-9]') : complete!" ] ||
    fail "--count and --first disagree"
  # Fixed where it is drawn: as many tilings as with its cells left out.
  printf '%s\n' A......... A...##.... .......... >"$tmp/fixed"
  printf '%s\n' '#.........' '#...##....' .......... >"$tmp/without"
  fixed=$("$prog" --pieces="$tmp/dominoes" --board="$tmp/fixed" --count)
  [ "$fixed" = "$("$prog" --pieces="$tmp/dominoes" --board="$tmp/without" --count)" ] && [ "$fixed" != "0 : complete!" ] ||
    fail "the fixed domino: $fixed"
  # The same copy by --fix, in its second orientation (standing); and two
  # copies, one drawn and one by --fix, the same as both cells left out.
  [ "$("$prog" --pieces="$tmp/dominoes" --board="$tmp/holed" --fix A:2@1,0 --count)" = "$fixed" ] ||
    fail "--fix A:2@1,0"
  printf '%s\n' '##........' '##..##....' .......... >"$tmp/without2"
  [ "$("$prog" --pieces="$tmp/dominoes" --board="$tmp/fixed" --fix A:2@2,0 --count)" = \
    "$("$prog" --pieces="$tmp/dominoes" --board="$tmp/without2" --count)" ] || fail "a drawn and a --fix copy"
  # Fixed copies come first in the listing and in JSON, marked fixed.
  "$prog" --pieces="$tmp/lx" --board=5x10 --fix L:3@7,3 --first 1 --format=json | python3 -c '
import json, sys
d = json.load(sys.stdin)
assert d["fixed"] == 1, d
p = [p for p in d["tilings"][0]["pieces"] if p["fixed"]]
assert [(q["name"], q["orientation"], q["anchor"]) for q in p] == [("L", 3, [7, 3])], p' || fail "--fix in JSON"
  # In a solid by C,R,Z: two rods of three cubes, one fixed standing across
  # the layers (its third orientation) in the box of 3 layers, 2 rows and 1
  # column; the other must then stand beside it.
  printf '%s\n' AAA '' 'A: 2' >"$tmp/rods"
  [ "$("$prog" --pieces="$tmp/rods" --board=3x2x1 --fix A:3@1,0,0 --first 2)" = "$(printf '%s\n' '#1' A A - A A - A A '' '1 : complete!')" ] ||
    fail "--fix in a solid"
  ;;
pieces_listing)
  # The order of tilings: the first empty cell in scan order, the pieces in
  # the set's order, then each one's orientations (as drawn first); text and
  # JSON.
  printf '%s\n' AA '' BB >"$tmp/two"
  "$prog" --pieces="$tmp/two" --board=2x2 --first 10 >"$tmp/out" 2>"$tmp/err" || fail "$(cat "$tmp/err")"
  printf '%s\n' '#1' AA BB '' '#2' AB AB '' '#3' BB AA '' '#4' BA BA '' '4 : complete!' >"$tmp/expected"
  diff "$tmp/expected" "$tmp/out" || fail "the four tilings of 2 x 2 by A and B"
  "$prog" --pieces="$tmp/two" --board=2x2 --first 2 >"$tmp/out"
  head -n 7 "$tmp/expected" | diff - "$tmp/out" || fail "--first 2"
  "$prog" --pieces="$tmp/two" --board=2x2 --first 3 --format=json | python3 -c '
import json, sys
d = json.load(sys.stdin)
assert [p["name"] for p in d["pieces"]] == ["A", "B"] and d["pieces"][0]["copies"] == 1, d
assert d["count"] == 3 and not d["complete"] and not d["stopped"] and len(d["tilings"]) == 3, d
t = d["tilings"][1]["pieces"]
assert [(p["name"], p["orientation"], p["anchor"], p["cells"]) for p in t] == [
    ("A", 2, [1, 0], [[1, 0], [1, 1]]), ("B", 2, [2, 0], [[2, 0], [2, 1]])], t' || fail "JSON"
  "$prog" --pieces="$tmp/two" --board=2x2 --count --format=json | python3 -c '
import json, sys
d = json.load(sys.stdin)
assert d["count"] == 4 and d["complete"] and "tilings" not in d, d' || fail "the count in JSON"
  ;;
pieces_orientations)
  # Every orientation --orientations shows for another set is the shape that
  # --fix NAME:O puts there: each grid made a board of its own cells, the
  # piece fixed by its number at its '@' is the one tiling, drawn as shown.
  # One-sided pieces show only their turns; a solid piece its orientations
  # in space (those across the layers checked here).
  printf '%s\n' 'LLL. S.' 'L... SS' '.... .S' '' 'L: * one-sided' 'S: *' >"$tmp/flat"
  printf '%s\n' 'AA' 'A.' '--' 'A.' '..' >"$tmp/tripod"
  "$prog" --pieces="$tmp/flat" --orientations >"$tmp/sheet" || fail "--orientations: $(cat "$tmp/sheet")"
  [ "$(grep -Eo '[LS]:[0-9]+' "$tmp/sheet" | tr '\n' ' ')" = "L:1 L:2 L:3 L:4 S:1 S:2 S:3 S:4 " ] ||
    fail "the orientations listed: $(cat "$tmp/sheet")"
  "$prog" --pieces="$tmp/tripod" --orientations=A >"$tmp/sheet3" || fail "--orientations=A: $(cat "$tmp/sheet3")"
  [ "$(grep -Eo 'A:[0-9]+' "$tmp/sheet3" | tr '\n' ' ')" = "A:1 A:2 A:3 A:4 A:5 A:6 A:7 A:8 " ] ||
    fail "the tripod's 8 orientations in space: $(cat "$tmp/sheet3")"
  for sheet in "$tmp/flat:$tmp/sheet" "$tmp/tripod:$tmp/sheet3"; do
    python3 - "$prog" "${sheet%%:*}" "${sheet#*:}" "$tmp" <<'PY' || fail "a grid of $sheet is not what --fix makes"
import re, subprocess, sys
prog, pieces, sheet, tmp = sys.argv[1:]
bands = open(sheet).read().split("\n\n")[1:]
checked = 0
for band in bands:
    lines = band.rstrip("\n").split("\n")
    for m in re.finditer(r"(\w):(\d+)", lines[0]):
        name, number, x = m.group(1), m.group(2), m.start()
        width = len(lines[1][x:].split(" ")[0]) if len(lines) > 1 else 1
        grid = [l[x:x + width] for l in lines[1:] if l[x:x + width].strip()]
        layers = "\n".join(grid).split("\n" + "-" * width + "\n")
        if len(layers) == 1 and pieces.endswith("tripod"):
            continue  # lying flat: on a board of one layer it is numbered in the plane
        board, anchor = [], None
        for z, layer in enumerate(layers):
            for y, row in enumerate(layer.split("\n")):
                if "@" in row:
                    anchor = (row.index("@") + 1, y, z)
                board.append("".join("." if c != "." else "#" for c in row))
            board.append("-" * width)
        open(tmp + "/b", "w").write("\n".join(board[:-1]) + "\n")
        at = ",".join(map(str, anchor[:3] if len(layers) > 1 else anchor[:2]))
        out = subprocess.run([prog, "--pieces=" + pieces, "--board=" + tmp + "/b",
                              "--fix", name + ":" + number + "@" + at, "--first", "2"],
                             capture_output=True, text=True)
        # The board's cells show the piece's name, the rest '#'.
        want = "#1\n" + "\n".join(
            "".join(name if c == "." else c for c in l) if not l.startswith("-") else l
            for l in board[:-1]) + "\n\n1 : complete!\n"
        assert out.stdout == want, (name, number, at, out.stdout, out.stderr, want)
        checked += 1
assert checked >= 4, checked
PY
  done
  # A name that is none of the set's, and a flat board, refused.
  "$prog" --pieces="$tmp/flat" --orientations=Q >"$tmp/out" 2>"$tmp/err"
  status=$?
  expect 2 "^kavelo-cli: '--orientations=Q': 'Q' is not a piece; the pieces are L S$"
  "$prog" --pieces="$tmp/flat" --orientations --board=4x4 >"$tmp/out" 2>"$tmp/err"
  status=$?
  expect 2 "^kavelo-cli: '--board': --orientations shows the orientations in space of a solid"
  # With the board of a solid, a flat set's pieces in space, where turning
  # the one-sided L over is a turn: its 24.
  [ "$("$prog" --pieces="$tmp/flat" --orientations=L --board=2x3x4 | grep -Eo 'L:[0-9]+' | tail -n 1)" = L:24 ] ||
    fail "the one-sided L in space"
  ;;
pieces_pictures)
  # Other pieces drawn: text, JSON and SVG of the same tilings checked against
  # each other, the SVG rendered by librsvg (check_pictures.py): the 5 x 10
  # rectangle by copies of L and X, one L fixed, copies side by side; 30
  # pieces of one cell each, each in a colour of its own with its name; and
  # a title too long for the page at its size (the set's name).
  command -v rsvg-convert >/dev/null || fail "rsvg-convert is not installed (scripts/setup installs librsvg2-bin)"
  printf '%s\n' LLLL L... '' .X. XXX .X. '' 'L: *' 'X: *' >"$tmp/lx"
  echo A.B.C.D.E.F.G.H.I.J.K.L.M.N.O.P.Q.R.S.T.U.V.W.Y.Z.0.1.2.3.4 >"$tmp/ones"
  for run in "$tmp/lx 5x10 36 --fix=L:3@7,3" "$tmp/ones 5x6 4 --threads=1" \
    "one-sided-pentominoes 5x18 2 --threads=1"; do
    read -r pieces board n more <<<"$run"
    "$prog" --pieces="$pieces" --board="$board" --first "$n" "$more" >"$tmp/text" || fail "text of $run"
    "$prog" --pieces="$pieces" --board="$board" --first "$n" "$more" --format=json --svg="$tmp/page.svg" >"$tmp/json" ||
      fail "json and svg of $run"
    rsvg-convert --width=1240 --format=png --output="$tmp/page.png" "$tmp/page.svg" || fail "rsvg-convert"
    python3 "$(dirname "$0")/check_pictures.py" "$tmp/text" "$tmp/json" "$tmp/page.svg" "$tmp/page.png" 1240 ||
      fail "the pictures of $run do not agree"
  done
  # Many tilings: numbered pages, each saying which it is.
  printf '%s\n' AA '' 'A: *' >"$tmp/dominoes"
  "$prog" --pieces="$tmp/dominoes" --board=6x6 --first 300 --svg="$tmp/many.svg" >/dev/null || fail "many pages"
  grep -q '>Page 2 of [0-9]*: tilings' "$tmp/many-2.svg" || fail "no second page"
  # A page that cannot be written: told before the search, nothing listed.
  "$prog" --pieces="$tmp/lx" --board=5x10 --first 1 --svg=/nonexistent/page.svg >"$tmp/out" 2>"$tmp/err"
  status=$?
  expect 1 "^kavelo-cli: cannot write '/nonexistent/page.svg': No such file or directory$"
  [ ! -s "$tmp/out" ] || fail "stdout is not empty: $(cat "$tmp/out")"
  ;;
pieces_distinct)
  # --distinct with other pieces against classes worked out here from every
  # tiling listed: the board's turns and mirror images, a mirror image only
  # where the set holds each one-sided piece's mirror image (its name
  # swapped), and with fixed pieces only those that map them onto
  # themselves. The first tiling of each class in the listing's order is
  # the one --distinct lists, in the same order; and as many on any threads.
  printf '%s\n' LLLL L... '' .X. XXX .X. '' 'L: *' 'X: *' >"$tmp/lx"
  printf '%s\n' LLL L.. '' 'L: * one-sided' >"$tmp/l"
  printf '%s\n' 'LLL JJJ' 'L.. ..J' '' 'L: * one-sided' 'J: * one-sided' >"$tmp/lj"
  printf '%s\n' AA '' 'A: *' >"$tmp/dominoes"
  while read -r pieces board mirrors fix; do
    # shellcheck disable=SC2086 # the fix, when there is one, is two words
    "$prog" --pieces="$tmp/$pieces" --board="$board" $fix --first 100000 --format=json >"$tmp/all" ||
      fail "$pieces on $board"
    # shellcheck disable=SC2086
    "$prog" --pieces="$tmp/$pieces" --board="$board" $fix --distinct --first 100000 --format=json >"$tmp/distinct" ||
      fail "--distinct $pieces on $board"
    python3 - "$tmp/all" "$tmp/distinct" "$mirrors" <<'PY' || fail "--distinct of $pieces on $board $fix"
import json, sys
every, distinct = (json.load(open(f)) for f in sys.argv[1:3])
mirror = dict(p.split(">") for p in sys.argv[3].split(",")) if sys.argv[3] != "-" else None
rows, cols = every["board"]["rows"], every["board"]["columns"]
def tiling(t):
    return frozenset((p["name"], frozenset(map(tuple, p["cells"]))) for p in t["pieces"])
def fixed(t):
    return frozenset((p["name"], frozenset(map(tuple, p["cells"]))) for p in t["pieces"] if p["fixed"])
maps = []
for swap in (False, True):
    for fc in (False, True):
        for fr in (False, True):
            if swap and rows != cols:
                continue
            turn = (fc != fr) == swap  # an even number of reflections of the axes
            if not turn and mirror is None:
                continue
            def g(cell, swap=swap, fc=fc, fr=fr):
                c, r = cell[0] - 1, cell[1]
                c, r = (cols - 1 - c) if fc else c, (rows - 1 - r) if fr else r
                if swap:
                    c, r = r, c
                return (c + 1, r)
            names = (lambda n: n) if turn else (lambda n: mirror.get(n, n))
            maps.append(lambda t, g=g, names=names: frozenset(
                (names(n), frozenset(map(g, cells))) for n, cells in t))
tilings = [tiling(t) for t in every["tilings"]]
if tilings:
    maps = [m for m in maps if m(fixed(every["tilings"][0])) == fixed(every["tilings"][0])]
firsts, seen = [], set()
for t in tilings:
    images = {m(t) for m in maps}
    assert all(i in tilings for i in images), "an image is not a tiling"
    if not images & seen:
        firsts.append(t)
    seen |= images
got = [tiling(t) for t in distinct["tilings"]]
assert distinct["distinct"] and distinct["complete"], distinct["count"]
assert got == firsts, (len(got), len(firsts), len(tilings))
print("ok: %d tilings, %d classes under %d symmetries" % (len(tilings), len(firsts), len(maps)))
PY
    # Counting on two threads (the listing is found on one).
    # shellcheck disable=SC2086
    [ "$("$prog" --pieces="$tmp/$pieces" --board="$board" $fix --distinct --count --threads=2)" = \
      "$(python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["tilings"]))' "$tmp/distinct") : complete!" ] ||
      fail "--distinct --count on two threads, $pieces on $board"
  done <<'CASES'
lx 5x10 L>L,X>X
l 4x6 -
lj 4x4 L>J,J>L
dominoes 3x4 A>A --fix A@2,1
dominoes 3x4 A>A --fix A@1,0
CASES
  ;;
pieces_distinct_twelve)
  # The twelve pieces as a pieces file count as the default set does.
  printf '%s\n' '.X. WW. TTT ZZ. NN.. .FF U.U YYYY V.. LLLL IIIII PP' \
    'XXX .WW .T. .Z. .NNN FF. UUU .Y.. V.. L... ..... PP' \
    '.X. ..W .T. .ZZ .... .F. ... .... VVV .... ..... P.' >"$tmp/twelve"
  [ "$("$prog" --pieces="$tmp/twelve" --board=4x15 --distinct --count)" = "368 : complete!" ] ||
    fail "the twelve on 4 x 15"
  # In space, up to the eight turns and reflections of the box.
  [ "$("$prog" --pieces="$tmp/twelve" --board=2x3x10 --distinct --count)" = "12 : complete!" ] ||
    fail "the twelve in the 2 x 3 x 10 box"
  ;;
pieces_bad_input)
  # Each refused with one line naming the problem (and its line and column
  # where it has one), status 2 and nothing on stdout.
  refused() { # PATTERN, then the arguments
    local pattern=$1
    shift
    "$prog" "$@" >"$tmp/out" 2>"$tmp/err"
    status=$?
    expect 2 "$pattern"
    [ ! -s "$tmp/out" ] || fail "$*: stdout is not empty: $(cat "$tmp/out")"
  }
  printf 'A.A\n' >"$tmp/apart"
  refused "^kavelo-cli: --pieces '.*': line 1, column 3: .* not joined" --pieces="$tmp/apart" --count
  printf 'AA\n\nAA\n' >"$tmp/twice"
  refused "^kavelo-cli: --pieces '.*': line 3, column 1: a second piece A" --pieces="$tmp/twice" --count
  printf 'AA\n\nA: 0\n' >"$tmp/zero"
  refused "^kavelo-cli: --pieces '.*': line 3, column 4: '0' copies" --pieces="$tmp/zero" --count
  printf 'AA\n\nA: lots\n' >"$tmp/junk"
  refused "^kavelo-cli: --pieces '.*': line 3, column 4: 'lots' is neither" --pieces="$tmp/junk" --count
  : >"$tmp/empty"
  refused "^kavelo-cli: --pieces '.*': the pieces file is empty" --pieces="$tmp/empty" --count
  refused "^kavelo-cli: --pieces 'nonesuch': neither a set of pieces \(pentominoes .*\) nor a pieces file" \
    --pieces=nonesuch --count
  refused "^kavelo-cli: '--pieces': missing the pieces" --count --pieces=
  # The board: cells against the pieces' area, a name that is no piece, a
  # name drawn on cells that are not its piece.
  refused "^kavelo-cli: the board has 25 cells and the pieces cover 20; they must be the same$" \
    --pieces=tetrominoes --board=5x5 --count
  printf 'AAA\n\nBB\n\nA: 3\nB: *\n' >"$tmp/three"
  refused "^kavelo-cli: the board has 8 cells and the pieces of a fixed number of copies cover 9; they must fit on it$" \
    --pieces="$tmp/three" --board=2x4 --count
  printf '.Q\n..\n' >"$tmp/board"
  refused "^kavelo-cli: --board '.*': line 1, column 2: 'Q' names no piece of the set$" \
    --pieces="$tmp/three" --board="$tmp/board" --count
  printf 'A.A\n...\n...\n' >"$tmp/board"
  refused "^kavelo-cli: --board '.*': line 1, column 1: piece A is drawn on 2 cells; one copy is drawn, on 3$" \
    --pieces="$tmp/three" --board="$tmp/board" --count
  printf 'AA.\nA..\n...\n' >"$tmp/board"
  refused "^kavelo-cli: --board '.*': line 1, column 1: the cells of A are not piece A" \
    --pieces="$tmp/three" --board="$tmp/board" --count
  refused "^kavelo-cli: the board's 262144 cells and the pieces' [0-9]+ orientations are more places to try than the search holds" \
    --pieces=tetrominoes --board=64x64x64 --count
  # --fix by a piece's name: each mistake in the words of the default set.
  printf 'AAA\n...\n...\n' >"$tmp/drawn"
  while IFS='|' read -r pattern args; do
    # shellcheck disable=SC2086 # the case's words are its arguments
    refused "^kavelo-cli: --fix '[^']*': $pattern\$" --pieces="$tmp/three" --count $args
  done <<'CASES'
'Q' is not a piece; the pieces are A B|--board=3x3 --fix Q@1,0
'AB' is not a piece; the pieces are A B|--board=3x3 --fix AB@1,0
piece A has orientations 1 to 2|--board=3x3 --fix A:3@1,0
piece A has orientations 1 to 2|--board=3x3 --fix A:@1,0
expected NAME\[:O\]@C,R, for example A@2,1|--board=3x3 --fix A
expected the cell as C,R, for example 2,1|--board=3x3 --fix A@1
expected the cube as C,R,Z \(column, row, layer\), for example 2,1,0|--board=2x3x2 --fix A@1,0
the cell is off the board \(columns 1 to 3, rows 0 to 2\)|--board=3x3 --fix A@0,0
the cell is off the board \(columns 1 to 3, rows 0 to 2\)|--board=3x3 --fix A@1,-1
the piece would stick out of the board|--board=3x3 --fix A@2,0
the piece would overlap another fixed piece|--board=3x3 --fix A@1,0 --fix A:2@1,0
the 3 copies of piece A are already fixed|--board=3x3 --fix A@1,0 --fix A@1,1 --fix A@1,2 --fix A@1,2
CASES
  refused "^kavelo-cli: --fix 'A:2@2,0': the piece would overlap piece A drawn in the board file at line 1, column 1$" \
    --pieces="$tmp/three" --board="$tmp/drawn" --fix A:2@2,0 --count
  printf 'AA\n\nBB\n' >"$tmp/one"
  printf 'AA\n..\n' >"$tmp/drawn"
  refused "^kavelo-cli: --fix 'A@1,1': piece A is already drawn in the board file at line 1, column 1$" \
    --pieces="$tmp/one" --board="$tmp/drawn" --fix A@1,1 --count
  refused "^kavelo-cli: --fix 'A@1,1': piece A is already fixed$" \
    --pieces="$tmp/one" --board=2x2 --fix A@1,0 --fix A@1,1 --count
  refused "^kavelo-cli: '--board -': the pieces are read from standard input" --pieces=- --board=- --count
  ;;
pieces_ctrl_c)
  # Ctrl+C while counting and while listing other pieces: the one line with
  # how far it got, SIGINT, and JSON that parses.
  for mode in "--count" "--first 1000000 --format=json"; do
    # shellcheck disable=SC2086 # the mode's words are its arguments
    env --default-signal=INT "$prog" --pieces=one-sided-pentominoes --board=5x18 $mode >"$tmp/out" 2>"$tmp/err" &
    pid=$!
    interrupt_once_caught $pid 0.3
    wait $pid
    status=$?
    case $mode in
    --count) expect 130 "^kavelo-cli: interrupted after [0-9.]+ s; solutions found so far: [0-9]+$" ;;
    *)
      expect 130 "^kavelo-cli: interrupted after [0-9.]+ s; solutions written: [0-9]+$"
      python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); assert d["stopped"] and not d["complete"]' "$tmp/out" ||
        fail "the JSON cut short by Ctrl+C does not parse: $(tail -c 200 "$tmp/out")"
      ;;
    esac
  done
  ;;
pictures)
  # The first 12 tilings of the 5 x 12 board as text, JSON and SVG, checked
  # against each other; the SVG rendered by librsvg.
  command -v python3 >/dev/null || fail "python3 is not installed (scripts/setup installs it)"
  command -v rsvg-convert >/dev/null || fail "rsvg-convert is not installed (scripts/setup installs librsvg2-bin)"
  "$prog" --board=5x12 --first 12 >"$tmp/text" || fail "text"
  "$prog" --board=5x12 --first 12 --format=json --svg="$tmp/page.svg" >"$tmp/json" || fail "json and svg"
  python3 -m json.tool "$tmp/json" >/dev/null || fail "the JSON does not parse"
  rsvg-convert --width=1240 --format=png --output="$tmp/page.png" "$tmp/page.svg" || fail "rsvg-convert"
  python3 "$(dirname "$0")/check_pictures.py" "$tmp/text" "$tmp/json" "$tmp/page.svg" "$tmp/page.png" 1240 ||
    fail "the pictures do not agree"
  # Counting in JSON, and a file that cannot be written.
  "$prog" --board=3x20 --count --distinct --format=json | python3 -c '
import json, sys
d = json.load(sys.stdin)
assert d["count"] == 2 and d["complete"] and d["distinct"] and "tilings" not in d, d' || fail "the count in JSON"
  "$prog" --first 1 --svg=/nonexistent/page.svg >"$tmp/out" 2>"$tmp/err"
  status=$?
  expect 1 "^kavelo-cli: cannot write '/nonexistent/page.svg': No such file or directory$"
  ;;
solids)
  # The boxes: their counts by name and drawn in a file turned in space, every
  # packing's JSON covering the solid with flat pentominoes, the pictures with
  # the layers side by side, and a fixed piece standing up.
  command -v python3 >/dev/null || fail "python3 is not installed (scripts/setup installs it)"
  [ "$("$prog" --board=2x3x10 --count)" = "96 : complete!" ] || fail "2x3x10 count"
  [ "$("$prog" --board=2x3x10 --count --distinct)" = "12 : complete!" ] || fail "2x3x10 distinct"
  [ "$("$prog" --board=2x5x6 --count --distinct)" = "264 : complete!" ] || fail "2x5x6 distinct"
  # 2 x 5 x 6 drawn as 6 layers of 5 x 2 (rows x columns), "-" and "---" between them.
  for layer in 1 2 3 4 5 6; do
    [ "$layer" = 1 ] || { [ $((layer % 2)) = 0 ] && echo - || echo ---; }
    printf '..\n..\n..\n..\n..\n'
  done >"$tmp/turned"
  [ "$("$prog" --board="$tmp/turned" --count)" = "2112 : complete!" ] || fail "2x5x6 turned: count"
  [ "$("$prog" --board="$tmp/turned" --count --distinct)" = "264 : complete!" ] || fail "2x5x6 turned"
  "$prog" --board=2x3x10 --first 96 >"$tmp/text" || fail "text"
  "$prog" --board=2x3x10 --first 96 --format=json >"$tmp/json" || fail "json"
  python3 "$(dirname "$0")/check_pictures.py" "$tmp/text" "$tmp/json" - - 0 || fail "every packing's JSON"
  # A tiling printed is a board file: it draws every piece, fixed where it lies.
  "$prog" --board=2x3x10 --first 5 --distinct | sed -n '/^#5$/,$p' | tail -n +2 >"$tmp/drawn"
  [ "$("$prog" --board="$tmp/drawn" --count)" = "1 : complete!" ] || fail "a printed packing as a board"
  command -v rsvg-convert >/dev/null || fail "rsvg-convert is not installed (scripts/setup installs librsvg2-bin)"
  "$prog" --board=2x5x6 --first 6 >"$tmp/text" || fail "text"
  "$prog" --board=2x5x6 --first 6 --format=json --svg="$tmp/page.svg" >"$tmp/json" || fail "json and svg"
  rsvg-convert --width=1240 --format=png --output="$tmp/page.png" "$tmp/page.svg" || fail "rsvg-convert"
  python3 "$(dirname "$0")/check_pictures.py" "$tmp/text" "$tmp/json" "$tmp/page.svg" "$tmp/page.png" 1240 ||
    fail "the pictures of 2x5x6 do not agree"
  # An N standing across the layers (N:11: along row 2, from column 5 of
  # layer 0 up to columns 7 and 8 of layer 1), and the refusals of the layer.
  "$prog" --board=2x3x10 --fix N:11@5,2,0 --first 1 >"$tmp/out" || fail "a standing N"
  [ "$(sed -n 4p "$tmp/out" | cut -c5-7)" = NNN ] && [ "$(sed -n 8p "$tmp/out" | cut -c7-8)" = NN ] ||
    fail "the standing N: $(cat "$tmp/out")"
  "$prog" --board=2x3x10 --fix I:3@1,0,2 --count >"$tmp/out" 2>"$tmp/err"
  status=$?
  expect 2 "^kavelo-cli: --fix 'I:3@1,0,2': the cell is off the board \\(columns 1 to 10, rows 0 to 2, layers 0 to 1\\)$"
  "$prog" --board=2x3x10 --fix X@2,1 --count >"$tmp/out" 2>"$tmp/err"
  status=$?
  expect 2 "^kavelo-cli: --fix 'X@2,1': expected the cube as C,R,Z"
  printf -- '-\n.....\n' | "$prog" --board=- --count >"$tmp/out" 2>"$tmp/err"
  status=$?
  expect 2 "^kavelo-cli: --board '-': line 1: a layer with no line"
  [ ! -s "$tmp/out" ] || fail "stdout is not empty: $(cat "$tmp/out")"
  ;;
svg_on_full_disk)
  # A picture written over an existing one on a disk that fills up: the old
  # one stays as it was and nothing else is left behind. The disk is a small
  # tmpfs in a mount namespace of the test's own; /dev/full stands in where
  # one cannot be made. A file that is no regular file is written directly.
  # Where no tmpfs can be mounted the case is skipped (status 77), not passed.
  "$prog" --first 3 --svg=/dev/full >"$tmp/out" 2>"$tmp/err"
  status=$?
  expect 1 "^kavelo-cli: cannot write '/dev/full': No space left on device$"
  [ ! -s "$tmp/out" ] || [ "$(grep -c '^#' "$tmp/out")" -eq 3 ] || fail "stdout: $(cat "$tmp/out")"
  command -v unshare >/dev/null && unshare -rm true 2>/dev/null || {
    echo "no mount namespace to be had: the tmpfs case skipped"
    exit 77
  }
  cat >"$tmp/fill.sh" <<'SCRIPT'
set -u
prog=$1 disk=$2
mount -t tmpfs -o size=256k tmpfs "$disk" || exit 77
"$prog" --first 2 --svg="$disk/page.svg" >/dev/null || exit 3
cp "$disk/page.svg" "$disk/before.svg"
# Fill the disk but for a little less than the new picture needs.
head -c 180000 /dev/zero >"$disk/filler" 2>/dev/null
"$prog" --first 200 --svg="$disk/page.svg" >/dev/null 2>"$disk.err"
echo "status $?"
cat "$disk.err"
cmp -s "$disk/page.svg" "$disk/before.svg" && echo "unchanged"
ls -A "$disk"
SCRIPT
  mkdir "$tmp/disk"
  unshare -rm bash "$tmp/fill.sh" "$prog" "$tmp/disk" >"$tmp/report" 2>&1
  [ $? -eq 77 ] && {
    echo "no tmpfs to be had: the tmpfs case skipped"
    exit 77
  }
  report=$(cat "$tmp/report")
  grep -qx "status 1" <<<"$report" || fail "not status 1: $report"
  grep -Eqx "kavelo-cli: cannot write '.*/page.svg': No space left on device" <<<"$report" ||
    fail "no one-line message: $report"
  grep -qx "unchanged" <<<"$report" || fail "the picture there before was changed: $report"
  [ "$(tail -n +4 <<<"$report" | sort | tr '\n' ' ')" = "before.svg filler page.svg " ] ||
    fail "a file left behind: $report"
  ;;
svg_ctrl_c)
  # Ctrl+C while --first lists into a picture that exists: the picture is
  # replaced by a whole page of the tilings found so far that says the
  # search was stopped.
  lopsided >"$tmp/board"
  echo "the picture that was there" >"$tmp/page.svg"
  env --default-signal=INT "$prog" --board="$tmp/board" --first 100000 --svg="$tmp/page.svg" \
    >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  interrupt_once_caught $pid 0.3
  wait $pid
  status=$?
  expect 130 "^kavelo-cli: interrupted after [0-9.]+ s; solutions (written|found so far): [0-9]+$"
  written=$(grep -Eo '[0-9]+$' "$tmp/err")
  # Every page whole, each saying the search was stopped, all holding the
  # tilings written.
  python3 -c '
import glob, sys, xml.etree.ElementTree as ET
boards = 0
for name in [sys.argv[1]] + glob.glob(sys.argv[1][:-4] + "-*.svg"):
    page = ET.parse(name).getroot()
    texts = [t.text for t in page.iter("{http://www.w3.org/2000/svg}text")]
    assert "found before the search was stopped" in texts[0], texts[0]
    boards += len([t for t in texts if t.startswith("#")])
assert boards == int(sys.argv[2]) > 0, (boards, sys.argv[2])
' "$tmp/page.svg" "$written" || fail "the pages after Ctrl+C: $(head -c 600 "$tmp/page.svg")"
  [ -z "$(find "$tmp" -name '.page.svg.part-*')" ] || fail "a part of a page left behind"
  ;;
ctrl_c_blocked_reader)
  # Ctrl+C while the program waits to write into a pipe nobody reads: it
  # goes on waiting, to write what it listed whole; a second Ctrl+C gives the
  # write up at once, and the line on stderr counts the tilings that went
  # into the pipe whole.
  mkfifo "$tmp/pipe"
  exec 4<>"$tmp/pipe"
  env --default-signal=INT "$prog" --first 100000 2>"$tmp/err" >"$tmp/pipe" &
  pid=$!
  wait_for_pipe $pid
  sleep 0.2
  kill -INT $pid
  sleep 0.3
  kill -0 $pid 2>/dev/null || fail "the first Ctrl+C gave up the write: $(cat "$tmp/err")"
  kill -INT $pid
  wait $pid
  status=$?
  expect 130 "^kavelo-cli: interrupted after [0-9.]+ s; solutions (written|found so far): [0-9]+$"
  written=$(grep -Eo '[0-9]+$' "$tmp/err")
  timeout 1 cat <&4 >"$tmp/got"
  exec 4<&-
  # The pipe holds the first `written` tilings whole, then at most a part of one.
  "$prog" --first "$written" >"$tmp/whole"
  size=$(stat -c %s "$tmp/whole")
  cmp -s <(head -c "$size" "$tmp/got") "$tmp/whole" || fail "the pipe does not begin with $written tilings"
  [ "$(tail -c +$((size + 1)) "$tmp/got" | grep -c '^[A-Z]\{10\}$')" -lt 6 ] ||
    fail "more than $written tilings went into the pipe whole"
  ;;
ctrl_c_at_start)
  # ARGUMENT: a library whose start-up code sends SIGINT, as a Ctrl+C in the
  # program's first milliseconds does. The program catches it all the same
  # and ends with its line. (ASan's check that it is loaded first is off:
  # the library is not instrumented.)
  env --default-signal=INT LD_PRELOAD="$3" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$prog" --count >"$tmp/out" 2>"$tmp/err"
  status=$?
  expect 130 "^kavelo-cli: interrupted after [0-9.]+ s; solutions found so far: 0$"
  [ ! -s "$tmp/out" ] || fail "stdout is not empty: $(cat "$tmp/out")"
  ;;
ctrl_c_slow_reader)
  # Ctrl+C while the program waits for a slow reader: the search stops, the
  # tilings listed before it still arrive whole, the JSON is closed, and the
  # line on stderr counts them.
  command -v python3 >/dev/null || fail "python3 is not installed (scripts/setup installs it)"
  mkfifo "$tmp/pipe"
  for format in text json; do
    bash -c 'exec <"$1"; sleep 2; cat' reader "$tmp/pipe" >"$tmp/got" &
    reader=$!
    env --default-signal=INT "$prog" --first 9356 --format=$format 2>"$tmp/err" >"$tmp/pipe" &
    pid=$!
    wait_for_pipe $pid
    sleep 0.1
    kill -INT $pid
    wait $pid
    status=$?
    wait $reader
    expect 130 "^kavelo-cli: interrupted after [0-9.]+ s; solutions written: [0-9]+$"
    written=$(grep -Eo '[0-9]+$' "$tmp/err")
    "$prog" --first "$written" --format=$format >"$tmp/whole"
    if [ $format = text ]; then
      cmp -s "$tmp/got" "$tmp/whole" ||
        fail "text: not the first $written tilings whole: $(tail -c 100 "$tmp/got" | cat -A)"
    else
      python3 -c '
import json, sys
got, whole = (json.load(open(name)) for name in sys.argv[1:3])
assert got["stopped"] and not got["complete"], (got["stopped"], got["complete"])
assert got["tilings"] == whole["tilings"] and got["count"] == len(whole["tilings"]) > 0
' "$tmp/got" "$tmp/whole" || fail "json: not the first $written tilings closed: $(tail -c 100 "$tmp/got")"
    fi
  done
  ;;
completion)
  # ARGUMENT: the completion script. Completes what --help lists, the boards
  # and the piece letters.
  # shellcheck disable=SC1090
  source "$3"
  cd "$tmp" # file names are offered too: here there are none
  complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _kavelo_cli
    echo "${COMPREPLY[*]}"
  }
  offered=$(complete_words kavelo-cli "")
  for option in $("$prog" --help | grep -oE -- '--[a-z]+' | sort -u); do
    grep -qE -- "(^| )$option(=| |$)" <<<"$offered" || fail "$option is not offered: $offered"
  done
  [ "$(complete_words kavelo-cli --board = "")" = "6x10 5x12 4x15 3x20 8x8 2x3x10 2x5x6 3x4x5 -" ] ||
    fail "boards: $(complete_words kavelo-cli --board = "")"
  [ "$(complete_words kavelo-cli --board 5)" = "5x12" ] || fail "--board 5"
  [ "$(complete_words kavelo-cli --fix "")" = "X W T Z N F U Y V L I P" ] || fail "--fix letters"
  [ "$(complete_words kavelo-cli --orientations = l)" = "L" ] || fail "--orientations=l"
  [ "$(complete_words kavelo-cli --format=j)" = "--format=json" ] || fail "--format=j as one word"
  [ "$(complete_words kavelo-cli --di)" = "--distinct" ] || fail "--di"
  ;;
*)
  fail "no case '$2'"
  ;;
esac
echo "ok: $2"

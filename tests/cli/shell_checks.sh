#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# kavelo-cli run from a shell, the way a person or a script runs it: its exit
# status and what it says on stderr on bad usage, when its output cannot be
# written, and when Ctrl+C stops it on a terminal.
# Usage: shell_checks.sh PROGRAM CASE [MAN_PAGE]
set -u
prog=$1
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
  SHELL=$BASH env --default-signal=INT script -qfec "'$prog' --count; echo the script went on" /dev/null \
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
ctrl_c_ignored_in_background)
  # A command that a script starts in the background has SIGINT ignored, so
  # that Ctrl+C in the terminal is not for it; the count must not catch it.
  (
    trap '' INT
    exec "$prog" --count
  ) >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  sleep 0.2
  kill -INT $pid
  wait $pid
  status=$?
  [ "$status" -eq 0 ] || fail "exit status $status, expected 0; stderr: $(cat "$tmp/err")"
  [ "$(cat "$tmp/out")" = "9356 : complete!" ] || fail "stdout: $(cat "$tmp/out")"
  ;;
man_page_lists_every_option)
  man=$3
  options=$("$prog" --help | grep -oE -- '--[a-z]+' | sort -u)
  [ -n "$options" ] || fail "no option in --help"
  for option in $options; do
    grep -qF -- "${option//-/\\-}" "$man" || fail "the manual page does not mention $option"
  done
  ;;
*)
  fail "no case '$2'"
  ;;
esac
echo "ok: $2"

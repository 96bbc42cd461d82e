#!/usr/bin/env bash
# kavelo-cli run from a shell, the way a person or a script runs it: its exit
# status and what it says on stderr on bad usage and when its output cannot be
# written.
# Usage: shell_checks.sh PROGRAM CASE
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
*)
  fail "no case '$2'"
  ;;
esac
echo "ok: $2"

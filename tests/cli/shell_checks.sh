#!/usr/bin/env bash
# kavelo-cli run from a shell, the way a person or a script runs it: its exit
# status and what it says on stderr.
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
*)
  fail "no case '$2'"
  ;;
esac
echo "ok: $2"

#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a virtual X screen of its own, WIDTHxHEIGHT pixels, with
# openbox managing the windows, so that focus, minimising and the close box
# behave as on a desktop; then ends both and passes on the command's status.
#   on_desktop.sh 1024x768 command [arguments...]
size=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
# The server takes the first free display number and writes it when it is ready.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
i=0
while [ ! -s "$tmp/display" ] && [ $i -lt 200 ]; do
  sleep 0.05
  i=$((i + 1))
done
if [ ! -s "$tmp/display" ]; then
  echo "on_desktop.sh: Xvfb did not start" >&2
  cat "$tmp/xvfb.log" >&2
  kill "$xvfb" 2>/dev/null
  rm -rf "$tmp"
  exit 2
fi
DISPLAY=:$(cat "$tmp/display")
export DISPLAY
openbox --sm-disable --config-file "$here/openbox-rc.xml" >/dev/null 2>&1 &
wm=$!
"$@"
status=$?
kill "$wm" "$xvfb" 2>/dev/null
wait "$wm" "$xvfb" 2>/dev/null
rm -rf "$tmp"
exit $status

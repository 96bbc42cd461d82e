#!/bin/sh
# Runs a command on the X display $DISPLAY with openbox managing the windows,
# so that focus, minimising and the close box behave as on a desktop. Ends
# openbox again and passes on the command's status.
openbox --sm-disable --config-file "$(dirname "$0")/openbox-rc.xml" >/dev/null 2>&1 &
wm=$!
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status

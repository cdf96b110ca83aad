#!/usr/bin/env bash
# Lends a test program an X display of its own (Xvfb with openbox), started and stopped as the
# scripts do it (start_display, stop_display), for as long as the program keeps this script's
# standard input open.
#
#   x_display.sh [Xvfb options...]
#
# Prints one line, "DISPLAY XVFB_PID OPENBOX_PID" (for instance ":5 4711 4712"), once openbox has
# taken the screen; prints nothing and exits with status 1 when the display did not start. When
# its standard input ends (the program closed it, or ended in any way, even killed), it stops the
# display, waits until both processes have ended, and exits. It runs in a process-id namespace of
# its own, so that its display ends with it even when it is killed (the ids it prints are that
# namespace's).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/lib/common.sh"
source "$root/scripts/lib/ending.sh"
own_pid_namespace bash "$root/tests/tools/x_display.sh" "$@"

# Also when this script itself is ended by a signal.
trap 'stop_display; wait' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

start_display "$@"
echo "$DISPLAY $xvfb_pid $openbox_pid"
exec >/dev/null
# Nothing is written to the input; a read returns at its end.
while read -r _; do :; done

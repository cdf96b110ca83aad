#!/usr/bin/env bash
# scripts/run (or `scripts/run linux`) with no display set, ended once it has shown the program,
# ends soon and leaves none of its processes running: the program, Xvfb and openbox, the
# wineserver, the accessibility bus. TERM goes to scripts/run alone (as a parent would); INT goes
# to its whole process group, as Ctrl+C at a terminal does. Also checks the screenshot was taken.
#   tests/tools/run_ends_its_processes.sh [TERM|INT [linux]]    (default: TERM, morvane.exe)
# Run by hand; scripts/run builds its preset first when not built. Exit status 0: it ended and
# none is left.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/tools/ends_check.sh"
signal=${1:-TERM}
route=${2:-}
shown() { grep -q '^Press Ctrl+C to end the program' "$checked_log"; }

start_checked env -u DISPLAY -u WAYLAND_DISPLAY "$root/scripts/run" $route
status=0
if ! wait_for 900 shown; then
  echo "FAILED: scripts/run $route did not show the program; its output:"; tail -n 20 "$checked_log"
  status=1
fi
grep -q '^Screenshot of the window: ' "$checked_log" || { echo "FAILED: no screenshot"; status=1; }
echo "SIG$signal to scripts/run $route"
if [ "$signal" = INT ]; then signal_checked group-INT; else signal_checked "$signal"; fi
if checked_ends_within 60; then
  echo "scripts/run ended with status $checked_status; its output:"; sed 's/^/  /' "$checked_log"
else
  status=1
fi
nothing_left || status=1
exit "$status"

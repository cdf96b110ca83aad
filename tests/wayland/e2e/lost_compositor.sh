#!/usr/bin/env bash
# The compositor goes away under the running program (mutter killed): the program ends with exit
# code 1 and says why in one line on stderr, naming the Wayland display, as it does for a lost X
# display; GDK's own line on it is not shown.
source "$(dirname "$0")/../tools/lib.sh"
begin_session mutter
start_instance

kill -KILL "$compositor_pid"
wait_end "$pid" 20
log="$out/program-1.log"
echo "program output:"; sed 's/^/  /' "$log"

check_eq "exit code" 1 "$exit_code"
check_eq "lines saying the Wayland display $WAYLAND_DISPLAY was lost" 1 \
  "$(grep -c "^morvane: lost the connection to the Wayland display $WAYLAND_DISPLAY " "$log")"
check_eq "GDK's lines on the display" "" "$(grep -i 'Gdk-Message' "$log")"
finish

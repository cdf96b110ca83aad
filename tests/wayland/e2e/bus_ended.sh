#!/usr/bin/env bash
# On a headless kwin the user starts the schedule and lists the minute of the first tick; then the
# session bus ends (its daemon killed). The program keeps running past that tick, where it finds the
# desktop's session gone with the bus (its box says so: the accessibility bus, which the session bus
# started, has ended with it, so the box is not read here). mutter ends with the bus, and the
# program then with the lost display.
source "$(dirname "$0")/../tools/lib.sh"
begin_session kwin
start_instance

wait_for_second 2 25
start_schedule
add_entry "$(minute 60)"
check_setup_time
kill -KILL "$dbus_pid"
ended=$(now_ms)
while [ "$(now_ms)" -lt $((started + 63000)) ] && kill -0 "$pid" 2>/dev/null; do sleep 0.2; done
check_eq "the program after the bus ended and the tick" running "$(alive "$pid")"
check_eq "the compositor after the bus ended" running "$(alive "$compositor_pid")"
echo "program output:"; sed 's/^/  /' "$out/program-1.log"
check_range "the bus ended before the tick (ms after Start)" 0 59000 $((ended - started))
finish

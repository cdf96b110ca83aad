#!/usr/bin/env bash
# Five equal entries fire at the tick; as soon as the first press arrives, the window is asked to
# close as its close box would. The scan goes on to its end: five presses and five releases reach
# the window under the pointer, and only after the last release does the program end, with exit
# code 0.
source "$(dirname "$0")/../tools/lib.sh"
begin_test

start_scan_of_five
close_window "$window"
close_sent=$(now_ms)
wait_end_closely "$pid" 10
wait_five_releases "$log"
echo "close sent at $close_sent, the program gone by ${gone_at:-never}"
echo "recorder log:"; sed 's/^/  /' "$log"

check_eq "button events" "$(five_pulses)" "$(events_of "$log")"
last_release=$(last_release_ms "$log")
check_eq "close sent before the last release" 1 "$([ "$close_sent" -lt "${last_release:-0}" ] && echo 1 || echo 0)"
check_eq "program still running at the last release" 1 "$([ -n "$gone_at" ] && [ "$gone_at" -ge "${last_release:-0}" ] && echo 1 || echo 0)"
check_eq "exit code" 0 "$exit_code"
finish

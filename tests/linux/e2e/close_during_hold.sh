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
ended=""
while [ "$(now_ms)" -lt $((close_sent + 10000)) ]; do
  kill -0 "$pid" 2>/dev/null || { ended=$(now_ms); break; }
  sleep 0.02
done
wait_end "$pid" 5
echo "close sent at $close_sent, the program gone by ${ended:-never}"
echo "recorder log:"; sed 's/^/  /' "$log"

check_eq "button events" "$(five_pulses)" "$(events_of "$log")"
last_release=$(last_release_ms "$log")
check_eq "close sent before the last release" 1 "$([ "$close_sent" -lt "${last_release:-0}" ] && echo 1 || echo 0)"
check_eq "program still running at the last release" 1 "$([ -n "$ended" ] && [ "$ended" -ge "${last_release:-0}" ] && echo 1 || echo 0)"
check_eq "exit code" 0 "$exit_code"
finish

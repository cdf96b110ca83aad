#!/usr/bin/env bash
# Five equal entries fire at the tick; as soon as the first press arrives, the window is asked to
# close as its close box would. The scan goes on to its end: five presses and five releases reach
# the window under the pointer, and only after the last release does the program end, with exit
# code 0.
source "$(dirname "$0")/../tools/lib.sh"
begin_test

log="$out/clicks.log"
start_recorder "$log"
start_instance

wait_for_second 2 40
due=$(date -d "@$(($(date +%s) + 60))" +%H:%M)
for i in 1 2 3 4 5; do add_entry "$due"; done
check_state "entries" "$due $due $due $due $due" entries

point_at "push button" Start
before_start=$(now_ms)
xdotool click 1
point_at_recorder
check_state "Stop enabled after Start" 1 enabled Stop

deadline=$((before_start + 70000))
while [ "$(count_of ButtonPress "$log")" -lt 1 ] && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.02; done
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

check_eq "button events" "$(printf 'ButtonPress ButtonRelease %.0s' 1 2 3 4 5 | sed 's/ $//')" "$(events_of "$log")"
last_release=$(awk '$1 == "ButtonRelease" {t = $9} END {print t}' "$log")
check_eq "close sent before the last release" 1 "$([ "$close_sent" -lt "${last_release:-0}" ] && echo 1 || echo 0)"
check_eq "program still running at the last release" 1 "$([ -n "$ended" ] && [ "$ended" -ge "${last_release:-0}" ] && echo 1 || echo 0)"
check_eq "exit code" 0 "$exit_code"
finish

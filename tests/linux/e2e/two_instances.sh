#!/usr/bin/env bash
# Two instances side by side, each with its own list and schedule: the first lists the tick's minute
# once, the second twice. At the tick three presses and releases reach the window under the pointer;
# closing the first leaves the second running with its list, and each ends with exit code 0.
source "$(dirname "$0")/../tools/lib.sh"
begin_test

log="$out/clicks.log"
start_recorder "$log"
start_instance
first_pid=$pid first_window=$window
start_instance
second_pid=$pid second_window=$window
# Both open at the designed position: the second moves aside.
xdotool windowmove --sync "$second_window" 700 182
sleep 0.5

wait_for_second 2 35
due=$(date -d "@$(($(date +%s) + 60))" +%H:%M)
pid=$first_pid
add_entry "$due"
check_state "first instance's entries" "$due" entries
point_at "push button" Start
xdotool click 1
pid=$second_pid
add_entry "$due"
add_entry "$due"
check_state "second instance's entries" "$due $due" entries
point_at "push button" Start
xdotool click 1
after_start=$(now_ms)
point_at_recorder
for pid in $first_pid $second_pid; do check_state "Stop enabled in instance $pid" 1 enabled Stop; done

wait_events ButtonRelease 3 "$log" $((after_start + 70000))
sleep 1.5
echo "recorder log:"; sed 's/^/  /' "$log"
check_eq "presses at the tick" 3 "$(count_of ButtonPress "$log")"
check_eq "releases at the tick" 3 "$(count_of ButtonRelease "$log")"

close_window "$first_window"
wait_end "$first_pid" 10
check_eq "first instance's exit code" 0 "$exit_code"
pid=$second_pid
check_eq "second instance after the first closed" "$due $due" "$(entries)"
check_eq "second instance's Stop" 1 "$(enabled Stop)"
close_window "$second_window"
wait_end "$second_pid" 10
check_eq "second instance's exit code" 0 "$exit_code"
finish

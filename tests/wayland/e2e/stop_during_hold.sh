#!/usr/bin/env bash
# Three equal entries fire at the tick on a headless mutter; Stop is pressed while the first click is
# held. The scan goes on to its end (three presses and three releases at the recorder), the buttons
# show the schedule stopped, and no tick follows.
source "$(dirname "$0")/../tools/lib.sh"
begin_session mutter
start_instance

wait_for_second 2 25
start_schedule
for i in 1 2 3; do add_entry "$(minute 60)"; done
check_setup_time
arm_press_on_first_click Stop

wait_events release 3 $((started + 70000))
wait_press_on_first_click
sleep 1
echo "recorder:"; grep -v '^motion' "$recorder_log" | sed 's/^/  /'
check_eq "button events of the scan" "press release press release press release" "$(events_of)"
# Stop's handler runs inside the first hold, and a dispatch pass that runs long lengthens the hold by
# as much (211 ms once, with Stop pressed through the accessibility bus): that hold is not timed here.
check_range "first press after Start (ms)" 59900 61500 $(($(awk '$1 == "press" {print $5; exit}' "$recorder_log") - started))
first_release=$(awk '$1 == "release" {print $5; exit}' "$recorder_log")
check_eq "Stop pressed before the first release" 1 "$([ "${pressed_at:-0}" -le "${first_release:-0}" ] && echo 1 || echo 0)"
check_state "Start enabled after Stop during the scan" 1 enabled Start
check_eq "Stop enabled after Stop during the scan" 0 "$(enabled Stop)"

# The stopped schedule gives no second tick.
while [ "$(now_ms)" -lt $((started + 122000)) ]; do sleep 0.5; done
check_eq "presses by two intervals after Start" 3 "$(count_of press)"
check_eq "buttons sent through the portal" "272 1 272 0 272 1 272 0 272 1 272 0" "$(portal_buttons)"
finish

#!/usr/bin/env bash
# Four entries on a headless mutter, the first two matching, the first selected; Del is pressed while
# the first click is held and removes the selected entry. The scan, which read the count 4 at its
# start, goes on by index past the shortened list (the second matching entry has moved onto index 0
# and is not compared again) and fails on index 3: the box shows "Listenindex überschreitet das
# Maximum (3)", the schedule goes on, and the program ends with exit code 0 once the box is
# dismissed and the window closed.
source "$(dirname "$0")/../tools/lib.sh"
begin_session mutter
start_instance

wait_for_second 2 25
start_schedule
for entry in "$(minute 60)" "$(minute 60)" C D; do add_entry "$entry"; done
check_setup_time
check_state "entries" "$(minute 60) $(minute 60) C D" entries
a11y select-row "$pid" 0 || fail "the first row can't be selected"
arm_press_on_first_click Del

wait_events release 1 $((started + 70000))
wait_press_on_first_click
check_eq "the box's text" "Listenindex $(printf '\xc3\xbc')berschreitet das Maximum (3)" "$(box_text 10)"
echo "recorder:"; grep -v '^motion' "$recorder_log" | sed 's/^/  /'
check_eq "button events of the scan" "press release" "$(events_of)"
check_eq "entries after the failed scan" "$(minute 60) C D" "$(entries)"
check_eq "Stop enabled with the box open" 1 "$(enabled Stop)"
press OK
check_state "boxes after OK" "" box_text 0
a11y press "$pid" "Schlie$(printf '\xc3\x9f')en" || fail "no close button in the title bar"
wait_end "$pid" 10
check_eq "exit code after close" 0 "$exit_code"
check_eq "buttons sent through the portal" "272 1 272 0" "$(portal_buttons)"
finish

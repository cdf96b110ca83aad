#!/usr/bin/env bash
# On a headless kwin (Plasma 5.27's portal asks no question for the pointer; Plasma 6's asks at each
# Start, and the user shares) the user starts the schedule, lists the minutes of the first two ticks
# and gets the first click; then ends the remote control from the desktop: "End" in the menu of the
# portal's "Remote Desktop" item in the tray. The second tick sends nothing: the box says that the
# remote control ended, promptly, the schedule stays on, and no press is left without its release.
# Stop and Start then ask the desktop again, and the new session clicks at the next tick.
source "$(dirname "$0")/../tools/lib.sh"
begin_session kwin
start_instance
ended="Mausklick nicht gesendet: Die Fernsteuerung durch den Desktop wurde beendet; Stop und Start fragen erneut."

wait_for_second 2 25
start_schedule
add_entry "$(minute 60)"
add_entry "$(minute 120)"
check_setup_time

wait_events release 1 $((started + 70000))
check_eq "button events at the first tick" "press release" "$(events_of)"
end_sharing_from_tray
wait_until 15 grep -q 'member=Closed' "$portal_log" || fail "the portal's session did not close"
# The second tick: the box, and nothing sent.
while [ "$(now_ms)" -lt $((started + 119000)) ]; do sleep 0.2; done
check_eq "the box's text at the second tick" "$ended" "$(box_text 8)"
boxed=$(now_ms)
check_range "the box after the second tick (ms after Start)" 119000 123000 $((boxed - started))
check_eq "Stop enabled with the box open" 1 "$(enabled Stop)"
press OK
check_state "boxes after OK" "" box_text 0
check_eq "button events after the second tick" "press release" "$(events_of)"
check_eq "buttons sent through the portal" "272 1 272 0" "$(portal_buttons)"

# Stop and Start: the desktop asks again.
press Stop
check_state "Start enabled after Stop" 1 enabled Start
press Start
give_consent
check_state "Stop enabled after the second Start" 1 enabled Stop
check_eq "sessions asked for (the portal's Start)" 2 "$(count_calls Start)"
restarted=$(consent_ms 2)
[ -n "$restarted" ] || die "the second Start was not answered on the bus"
add_entry "$(date -d "@$((restarted / 1000 + 60))" +%H:%M)"
wait_events release 2 $((restarted + 70000))
sleep 1
echo "recorder:"; grep -v '^motion' "$recorder_log" | sed 's/^/  /'
echo "portal calls:"; portal_calls | sed 's/^/  /'
check_eq "button events after the second consent's tick" "press release press release" "$(events_of)"
check_eq "buttons sent through the portal, in the end" "272 1 272 0 272 1 272 0" "$(portal_buttons)"
finish

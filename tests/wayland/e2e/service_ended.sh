#!/usr/bin/env bash
# On a headless $1 (mutter or kwin) the user starts the schedule and lists the minute of the first
# tick; then the desktop's service behind the portal ends (xdg-desktop-portal-gnome or -kde
# killed). The portal keeps its session, but nothing would reach the desktop through it: at the
# tick the box says that the service ended, and nothing is sent. Stop and Start then ask the desktop
# anew (GNOME's portal answers the first CreateSession after the loss with 2, as it starts the
# service again; the program asks once more), and the next tick clicks.
source "$(dirname "$0")/../tools/lib.sh"
begin_session "${1:-mutter}"
start_instance
u=$(printf '\xc3\xbc')
expected="Mausklick nicht gesendet: Der Dienst des Desktops hinter dem Portal f${u}r Fernsteuerung hat sich beendet; Stop und Start fragen erneut."

wait_for_second 2 25
start_schedule
add_entry "$(minute 60)"
check_setup_time
service=$(name_pid "$(portal_service)")
[ -n "$service" ] || die "no $(portal_service) on the bus"
kill -KILL "$service"

check_eq "the box's text at the tick" "$expected" "$(box_text 75)"
boxed=$(now_ms)
check_range "the box after the tick (ms after Start)" 59900 64000 $((boxed - started))
press OK
check_state "boxes after OK" "" box_text 0
check_eq "button events at the tick" "" "$(events_of)"
check_eq "buttons sent through the portal at the tick" "" "$(portal_buttons)"

press Stop
check_state "Start enabled after Stop" 1 enabled Start
restarted=$(now_ms)
press Start
give_consent
check_state "consents asked for (the portal's Start)" 2 count_calls Start
add_entry "$(date -d "@$((restarted / 1000 + 60))" +%H:%M)"
wait_events release 1 $((restarted + 70000))
sleep 1
echo "recorder:"; grep -v '^motion' "$recorder_log" | sed 's/^/  /'
echo "portal calls:"; portal_calls | sed 's/^/  /'
echo "answers to CreateSession: $(portal_calls | awk '$2 == "CreateSession" {c = 1; next} c && $2 == "Response" {printf "%s ", $3; c = 0}')"
check_eq "button events after Stop and Start" "press release" "$(events_of)"
check_eq "buttons sent through the portal, in the end" "272 1 272 0" "$(portal_buttons)"
finish

#!/usr/bin/env bash
# On a GNOME desktop ($1: mutter or gnome-shell, headless) the user presses Start; the desktop asks
# once ("Remote desktop"), and the user turns "Allow remote interaction" on and presses Share. Then
# the user lists five minutes: the current one, those of the first two ticks, a later one and the
# first tick's again with a blank after it, six seconds after Start. One interval after Start
# (not after the answer) exactly one press and one
# release, about 100 ms apart, reach the native Wayland window under the pointer, and one more at
# the second tick: the consent covers both, with no second dialog, and no other entry fires.
source "$(dirname "$0")/../tools/lib.sh"
begin_session "${1:-mutter}"
start_instance

wait_for_second 2 30
# The user takes some seconds to answer: the ticks still come one interval after Start.
consent_delay=6
start_schedule
check_eq "Start enabled after the consent" 0 "$(enabled Start)"
for entry in "$(minute 60)" "$(minute 240)" "$(minute 0)" "$(minute 120)" "$(minute 60) "; do add_entry "$entry"; done
check_state "entries" "$(minute 60) $(minute 240) $(minute 0) $(minute 120) $(minute 60) " entries
check_setup_time

wait_events release 2 $((started + 130000))
sleep 1.5
echo "recorder:"; grep -v '^motion' "$recorder_log" | sed 's/^/  /'
echo "portal calls:"; portal_calls | sed 's/^/  /'

check_eq "button events" "press release press release" "$(events_of)"
check_clicks_at_ticks "$started" 1 2
check_eq "buttons sent through the portal" "272 1 272 0 272 1 272 0" "$(portal_buttons)"
check_eq "consents asked for (the portal's Start)" 1 "$(count_calls Start)"
check_eq "the dialog's parent window (Start's parent_window)" "wayland:" "$(parent_kind)"
check_eq "consent dialogs still open" "" "$("$python" "$tools/consent.py" shown 0 2>/dev/null)"
check_eq "entries after the ticks" "$(minute 60) $(minute 240) $(minute 0) $(minute 120) $(minute 60) " "$(entries)"
check_eq "Stop still enabled after the ticks" 1 "$(enabled Stop)"
finish

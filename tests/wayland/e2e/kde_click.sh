#!/usr/bin/env bash
# On a headless kwin with KDE's portal the user presses Start. Plasma 5.27 asks nothing: its portal
# grants a pointer-only session at once and tells the user so in a notification. Plasma 6 asks
# ("Remote control requested"), and the user presses Share, leaving "Allow restoring on future
# sessions" as it stands; no notification comes. One interval after the answer, one press and one
# release, about 100 ms apart, reach the native Wayland window under the pointer.
source "$(dirname "$0")/../tools/lib.sh"
begin_session kwin
start_instance

wait_for_second 2 30
asked=$(now_ms)
start_schedule
add_entry "$(minute 60)"
check_setup_time
if desktop_asks; then
  echo "the dialog, as answered:"; sed 's/^/  /' "$out/consent.log"
  check_eq "the dialog's title" "title=Remote control requested" "$(grep '^title=' "$out/consent.log")"
  check_eq "the dialog's restoring box, as it stood (ticked) and was left" "restore=on" "$(grep '^restore=' "$out/consent.log")"
  check_eq "what the desktop told the user" "" "$(grep -o 'summary=[^=]*started' "$notify_log" | sort -u)"
else
  check_range "the desktop's answer after Start, with nobody answering (ms)" 0 10000 $((started - asked))
  check_eq "consent dialogs shown" "" "$("$python" "$tools/consent.py" shown 0 2>/dev/null)"
  check_eq "what the desktop told the user" "summary=Remote control session started" \
    "$(grep -o 'summary=[^=]*started' "$notify_log" | sort -u)"
fi
check_eq "the portal's answer to Start" 0 "$(portal_calls | awk '$2 == "Start" {s = 1} s && $2 == "Response" {print $3; exit}')"

wait_events release 1 $((started + 70000))
sleep 1.5
echo "recorder:"; grep -v '^motion' "$recorder_log" | sed 's/^/  /'
echo "portal calls:"; portal_calls | sed 's/^/  /'
check_eq "button events" "press release" "$(events_of)"
check_clicks_at_ticks "$started" 1
check_eq "buttons sent through the portal" "272 1 272 0" "$(portal_buttons)"
finish

#!/usr/bin/env bash
# On a headless $1 (mutter or kwin) the first tick's click is held when the portal ends
# (xdg-desktop-portal killed once it has passed the press on). The release cannot go through the portal any
# more; the program closes the desktop's side of the session with the service behind the portal,
# and GNOME lets the button go at once: the recorder sees the release (without it GNOME kept the
# seat's button down for every device until its service ended); kwin keeps it down until the next
# click even then. The box says what happened.
source "$(dirname "$0")/../tools/lib.sh"
begin_session "${1:-mutter}"
start_instance
u=$(printf '\xc3\xbc') a=$(printf '\xc3\xa4')
expected="Die Maustaste wurde gedr${u}ckt, aber nicht losgelassen: Das Portal des Desktops f${u}r Fernsteuerung hat sich w${a}hrend des Klicks beendet; die Sitzung beim Desktop wurde geschlossen: mit ihr l${a}sst der Desktop die Taste los, manche erst beim n${a}chsten Klick; Stop und Start fragen erneut."

wait_for_second 2 25
start_schedule
add_entry "$(minute 60)"
check_setup_time
portal=$(name_pid org.freedesktop.portal.Desktop)
[ -n "$portal" ] || die "no portal on the bus"
kill_log="$out/kill-on-first-press.log"
# Raised above the busy machine's jobs: the kill must come within the 100 ms hold.
nice -n -10 "$python" "$tools/kill_on_first_press.py" "$portal" 75 >"$kill_log" 2>&1 &
killer=$!
wait "$killer" || fail "the portal was not ended at the first press (see $kill_log)"

check_eq "the box's text" "$expected" "$(box_text 20)"
killed=$(awk '/^killed/ {print $2}' "$kill_log")
wait_events release 1 $((killed + 5000))
echo "recorder:"; grep -v '^motion' "$recorder_log" | sed 's/^/  /'
echo "portal calls:"; portal_calls | sed 's/^/  /'
check_eq "buttons sent through the portal" "272 1" "$(portal_buttons)"
# kwin keeps the button down until the next click of any device, with the session closed too.
if [ "$compositor" = kwin ]; then
  echo "button events at the recorder (kwin): $(events_of)"
else
  check_eq "button events at the recorder" "press release" "$(events_of)"
fi
press OK
check_state "boxes after OK" "" box_text 0
finish

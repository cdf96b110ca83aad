#!/usr/bin/env bash
# A user lists three minutes: the one that is current when Start is pressed, the one of the first
# tick and a later one; then leaves the pointer over another window and presses Start from the
# keyboard. One interval later exactly one press and one release, about 100 ms apart, reach that
# window at the pointer's position: Start scans nothing at once, only the tick's minute fires and
# the pointer stays where it was.
source "$(dirname "$0")/../tools/lib.sh"
begin_test

log="$out/clicks.log"
start_recorder "$log"
start_instance

# Chosen early in a minute, so that the typing and clicking before Start can't carry Start or the
# tick into another minute.
wait_for_second 2 45
now=$(date +%s)
current=$(date -d "@$now" +%H:%M)
due=$(date -d "@$((now + 60))" +%H:%M)
later=$(date -d "@$((now + 180))" +%H:%M)

type_into_edit "$due"
check_state "edit box after typing" "$due" state_field control class=TEdit text
click_control AddButton
for entry in "$later" "$current"; do
  type_into_edit "$entry"
  click_control AddButton
done
entries() {
  echo "$(state_field list "" count): $(state_field item index=0 text) $(state_field item index=1 text)" \
    "$(state_field item index=2 text)"
}
check_state "entries after three Adds" "3: $due $later $current" entries

# The pointer rests over the recorder's client area, away from the program's window; the keyboard
# focus stays in the program, on "Add" that was clicked last. Tab goes Del, the edit box, Start.
point_at_recorder
pointer_before=$(xdotool getmouselocation | cut -d' ' -f1-2)
xdotool key Tab Tab Tab
focus() { echo "$(state_field focus "" class) $(state_field focus "" text)"; }
check_state "focus after three Tabs from Add" "TButton Start" focus
before_start=$(date +%s%3N)
xdotool key space
after_start=$(date +%s%3N)
check_state "Start enabled after Start" 0 state_field control text=Start enabled
check_eq "Stop enabled after Start" 1 "$(state_field control text=Stop enabled)"
started_in=$(date -d "@$((after_start / 1000))" +%H:%M)
tick_first=$(date -d "@$((before_start / 1000 + 60))" +%H:%M)
tick_last=$(date -d "@$((after_start / 1000 + 61))" +%H:%M)
if [ "$started_in" != "$current" ] || [ "$tick_first" != "$due" ] || [ "$tick_last" != "$due" ]; then
  fail "setting up took too long: Start came at $started_in, the tick between $tick_first and $tick_last"
fi
echo "Start pressed at $before_start..$after_start ms; entries $due (due), $later, $current; pointer $pointer_before"

# Until a release has come after the tick's time, or for at most 70 s; then a little longer for
# anything that would follow.
released_after() { awk -v t="$1" '$3 == "WM_LBUTTONUP" && $2 >= t {found = 1} END {exit !found}' "$log"; }
deadline=$((after_start + 70000))
while [ "$(date +%s%3N)" -lt "$deadline" ] && ! released_after $((before_start + 59500)); do sleep 0.25; done
sleep 1.5
echo "recorder log:"; sed 's/^/  /' "$log"

check_eq "button messages" "WM_LBUTTONDOWN WM_LBUTTONUP" "$(button_messages)"
if released_after 0; then
  read -r down_ticks down_ms down_x down_y < <(awk '$3 == "WM_LBUTTONDOWN" {print $1, $2, $4, $5; exit}' "$log")
  read -r up_ticks up_x up_y < <(awk '$3 == "WM_LBUTTONUP" {print $1, $4, $5; exit}' "$log")
  check_range "hold from press to release (ms)" 80 400 $((up_ticks - down_ticks))
  # The first tick comes one full interval after Start, not at once and not at a minute boundary.
  check_range "press after Start (ms)" 59500 64000 $((down_ms - before_start))
  check_eq "press position in the recorder" "100 60" "$down_x $down_y"
  check_eq "release position in the recorder" "100 60" "$up_x $up_y"
  check_eq "pointer after the pulse" "$pointer_before" "$(xdotool getmouselocation | cut -d' ' -f1-2)"
fi
take_state
check_eq "entries after the tick" 3 "$(state_field list "" count)"
check_eq "Stop still enabled after the tick" 1 "$(state_field control text=Stop enabled)"
finish

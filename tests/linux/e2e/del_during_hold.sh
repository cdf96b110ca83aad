#!/usr/bin/env bash
# Four entries, the first two matching, the first selected, the pointer over the program's own Del
# button: the first pulse clicks Del, which removes the selected entry during the second pulse's
# hold. The scan, which read the count 4 at its start, goes on past the shortened list and fails on
# index 3: the exception box shows "Listenindex überschreitet das Maximum (3)" (no full stop after a
# parenthesis) under the program's title, the window takes no clicks while it is open, the schedule
# goes on, and the program ends with exit code 0 once the box is dismissed and the window closed.
source "$(dirname "$0")/../tools/lib.sh"
begin_test

raw="$out/raw.log"
start_raw_recorder "$raw"
start_instance

wait_for_second 2 40
due=$(date -d "@$(($(date +%s) + 60))" +%H:%M)
for entry in "$due" "$due" C D; do add_entry "$entry"; done
check_state "entries" "$due $due C D" entries

# The first row: the top of the list, a few pixels in.
read -r lx ly lw lh < <(extents_of table || extents_of "list box" || extents_of list)
xdotool mousemove --sync $((lx + 10)) $((ly + 5)) click 1
sleep 0.3

start_with_pointer_on Del

wait_events RawButtonRelease $((before + 2)) "$raw" $((before_start + 70000))
alert=$(a11y wait-alert "$pid" 5)
echo "the box through the accessibility bus:"; sed 's/^/  /' <<<"$alert"
sleep 0.5
check_eq "presses of the scan" 2 $(($(count_of RawButtonPress "$raw") - before))
check_eq "box text" "Listenindex $(printf '\xc3\xbc')berschreitet das Maximum (3)" "$(sed -n 's/^label=//p' <<<"$alert" | grep -v '^$' | head -n 1)"
# The box's title is the program's: the main window and the box are both titled Morvane.
check_eq "windows titled Morvane while the box is open" 2 \
  "$(xdotool search --all --onlyvisible --pid "$pid" --name '^Morvane$' 2>/dev/null | wc -l)"
check_eq "entries after the failed scan" "$due C D" "$(entries)"
check_eq "Stop enabled with the box open" 1 "$(enabled Stop)"
click_button Add
check_eq "entries after a click on Add with the box open" "$due C D" "$(entries)"

# Dismissed from the keyboard (OK has the focus), then the window closed: exit code 0.
xdotool key Return
sleep 0.5
check_eq "boxes after Return" "" "$(a11y wait-alert "$pid" 0 | head -n 1)"
close_window "$window"
wait_end "$pid" 10
check_eq "exit code after close" 0 "$exit_code"
finish

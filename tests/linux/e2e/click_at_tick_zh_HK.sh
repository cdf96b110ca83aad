#!/usr/bin/env bash
# Under zh_HK the clock text puts the designator first ("上午 07:30:15"), and an entry is compared
# with its first five characters, not bytes (five bytes end inside 午, which no typed text can
# equal): the entry "<designator> <hour>" of the tick's hour fires at the tick, once; the same hour
# with the other designator does not.
source "$(dirname "$0")/../tools/lib.sh"
program_locale=zh_HK.UTF-8
begin_test

log="$out/clicks.log"
start_recorder "$log"
start_instance

am=$(printf '\xe4\xb8\x8a\xe5\x8d\x88') pm=$(printf '\xe4\xb8\x8b\xe5\x8d\x88')  # 上午, 下午
wait_for_second 2 45
tick=$(($(date +%s) + 60))
if [ "$((10#$(date -d "@$tick" +%H)))" -lt 12 ]; then ours=$am other=$pm; else ours=$pm other=$am; fi
hour=$(date -d "@$tick" +%I)
due="$ours $hour"
wrong_designator="$other $hour"
for entry in "$wrong_designator" "$due"; do
  a11y set-text "$pid" "$entry" || fail "the text field can't be written"
  click_button Add
done
check_state "entries after two Adds" "$wrong_designator $due" entries

point_at "push button" Start
before_start=$(now_ms)
xdotool click 1
after_start=$(now_ms)
point_at_recorder
check_state "Start enabled after Start" 0 enabled Start
[ "$(date -d "@$((after_start / 1000 + 61))" +%H)" == "$(date -d "@$tick" +%H)" ] ||
  fail "setting up took too long: the tick may fall into another hour"
echo "Start clicked at $before_start..$after_start ms; entries '$wrong_designator', '$due' (due)"

wait_events ButtonRelease 1 "$log" $((after_start + 70000))
sleep 1.5
echo "recorder log:"; sed 's/^/  /' "$log"
check_eq "button events" "ButtonPress ButtonRelease" "$(events_of "$log")"
if [ "$(count_of ButtonPress "$log")" -ge 1 ]; then
  down_unix=$(awk '$1 == "ButtonPress" {print $9; exit}' "$log")
  check_range "press after Start (ms)" 59900 61000 $((down_unix - before_start))
fi
close_window "$window"
wait_end "$pid" 10
check_eq "exit code after close" 0 "$exit_code"
finish

#!/usr/bin/env bash
# Two instances side by side: each keeps the list that was built in it, and both click when their
# entries match. Their schedules start 5 s apart, so the recorder under the pointer logs two
# separate pulses, one interval after each Start.
source "$(dirname "$0")/../tools/lib.sh"
begin_test

start_recorder "$out/clicks.log"
start_instance; first=$pid
start_instance; second=$pid
check_eq "two instances" 1 "$([ "$first" != "$second" ] && echo 1)"

# Every minute in which a tick can fall, in each list, among entries of each instance's own.
wait_for_second 2 40
now=$(date +%s)
m0=$(date -d "@$now" +%H:%M); m1=$(date -d "@$((now + 60))" +%H:%M); m2=$(date -d "@$((now + 120))" +%H:%M)
probe add "$first" "$m0" "$m1" "$m2" "erste" >/dev/null
probe add "$second" "zweite" "$m1" "$m2" "$m0" "" "noch eine" >/dev/null
list_of() { probe list "$1" | paste -sd'|'; }
first_list="count=4|entry=$m0|entry=$m1|entry=$m2|entry=erste"
second_list="count=6|entry=zweite|entry=$m1|entry=$m2|entry=$m0|entry=|entry=noch eine"
check_eq "first list" "$first_list" "$(list_of "$first")"
check_eq "second list" "$second_list" "$(list_of "$second")"

probe press "$first" Start >/dev/null
start_first=$(date +%s%3N)
sleep 5
probe press "$second" Start >/dev/null
start_second=$(date +%s%3N)
wait_releases 2 $((start_second + 70000))
sleep 1.5
echo "recorder log:"; sed 's/^/  /' "$recorder_log"

check_eq "button messages" "WM_LBUTTONDOWN WM_LBUTTONUP WM_LBUTTONDOWN WM_LBUTTONUP" "$(button_messages)"
if [ "$(presses)" -eq 2 ]; then
  read -r p1 p2 < <(awk '$3 == "WM_LBUTTONDOWN" {printf "%s ", $2}' "$recorder_log")
  check_range "first press after the first Start (ms)" 59500 64000 $((p1 - start_first))
  check_range "second press after the second Start (ms)" 59500 64000 $((p2 - start_second))
fi
check_eq "first list after the ticks" "$first_list" "$(list_of "$first")"
check_eq "second list after the ticks" "$second_list" "$(list_of "$second")"
finish

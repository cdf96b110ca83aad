#!/usr/bin/env bash
# Three equal entries fire at the tick with the pointer over the program's own Stop button: the
# first pulse clicks Stop, whose handler runs during the second pulse's hold. The scan goes on to its
# end (three presses and three releases), the buttons show the schedule stopped, and no tick follows.
source "$(dirname "$0")/../tools/lib.sh"
begin_test

raw="$out/raw.log"
start_raw_recorder "$raw"
start_instance

wait_for_second 2 40
due=$(date -d "@$(($(date +%s) + 60))" +%H:%M)
for i in 1 2 3; do add_entry "$due"; done
check_state "entries" "$due $due $due" entries

start_with_pointer_on Stop

wait_events RawButtonRelease $((before + 3)) "$raw" $((before_start + 70000))
sleep 1
awk -v n="$before" '$1 == "RawButtonPress" {p++} p > n' "$raw" >"$out/scan.log"
echo "the scan's button events:"; sed 's/^/  /' "$out/scan.log"
check_eq "button events of the scan" "RawButtonPress RawButtonRelease RawButtonPress RawButtonRelease RawButtonPress RawButtonRelease" \
  "$(events_of "$out/scan.log")"
check_range "first press after Start (ms)" 59900 61000 $(($(awk '{print $9; exit}' "$out/scan.log") - before_start))
check_state "Start enabled after the pulse clicked Stop" 1 enabled Start
check_eq "Stop enabled after the pulse clicked Stop" 0 "$(enabled Stop)"

# The stopped schedule gives no second tick.
while [ "$(now_ms)" -lt $((before_start + 122000)) ]; do sleep 0.5; done
check_eq "presses by two intervals after Start" $((before + 3)) "$(count_of RawButtonPress "$raw")"
finish

#!/usr/bin/env bash
# A user lists three minutes: the one that is current when Start is pressed, the one of the first
# tick and a later one; then leaves the pointer over another program's window. One interval after
# Start exactly one press and one release, about 100 ms apart, reach that window at the pointer:
# Start scans nothing at once, only the tick's minute fires, and the pointer stays where it was.
source "$(dirname "$0")/../tools/lib.sh"
begin_test

log="$out/clicks.log"
start_recorder "$log"
start_instance

# Early in a minute, so that the typing before Start can't carry Start or the tick into another.
wait_for_second 2 45
now=$(date +%s)
current=$(date -d "@$now" +%H:%M)
due=$(date -d "@$((now + 60))" +%H:%M)
later=$(date -d "@$((now + 180))" +%H:%M)
for entry in "$due" "$later" "$current"; do add_entry "$entry"; done
check_state "entries after three Adds" "$due $later $current" entries

point_at "push button" Start
before_start=$(now_ms)
xdotool click 1
after_start=$(now_ms)
point_at_recorder
pointer_before=$(xdotool getmouselocation | cut -d' ' -f1-2)
check_state "Start enabled after Start" 0 enabled Start
check_eq "Stop enabled after Start" 1 "$(enabled Stop)"
started_in=$(date -d "@$((after_start / 1000))" +%H:%M)
tick_last=$(date -d "@$((after_start / 1000 + 61))" +%H:%M)
[ "$started_in" == "$current" ] && [ "$tick_last" == "$due" ] ||
  fail "setting up took too long: Start came at $started_in, the tick by $tick_last"
echo "Start clicked at $before_start..$after_start ms; entries $due (due), $later, $current; pointer $pointer_before"

wait_events ButtonRelease 1 "$log" $((after_start + 70000))
sleep 1.5
echo "recorder log:"; sed 's/^/  /' "$log"

check_eq "button events" "ButtonPress ButtonRelease" "$(events_of "$log")"
if [ "$(count_of ButtonRelease "$log")" -ge 1 ]; then
  read -r button x y rx ry down_server down_unix < <(awk '$1 == "ButtonPress" {print $2, $3, $4, $5, $6, $7, $9; exit}' "$log")
  read -r up_server up_rx up_ry < <(awk '$1 == "ButtonRelease" {print $7, $5, $6; exit}' "$log")
  check_eq "button" 1 "$button"
  check_range "hold from press to release, server time (ms)" 90 200 $((up_server - down_server))
  # The first tick comes one full interval after Start, not at once and not at a minute boundary.
  check_range "press after Start (ms)" 59900 61000 $((down_unix - before_start))
  check_eq "press at the pointer" "x:$rx y:$ry" "$pointer_before"
  check_eq "release at the pointer" "x:$up_rx y:$up_ry" "$pointer_before"
  check_eq "pointer after the pulse" "$pointer_before" "$(xdotool getmouselocation | cut -d' ' -f1-2)"
fi
check_eq "entries after the tick" "$due $later $current" "$(entries)"
check_eq "Stop still enabled after the tick" 1 "$(enabled Stop)"
finish

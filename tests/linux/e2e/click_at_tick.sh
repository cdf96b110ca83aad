#!/usr/bin/env bash
# click_at_tick.sh LOCALE FORMAT [MORNING AFTERNOON]
#
# The program runs under LOCALE, and an entry names a time as FORMAT (date's) gives it, with %p for
# the designator of that time's half of the day (MORNING or AFTERNOON, in printf's escapes): for
# instance "%H:%M" under de_DE, or "%p %I" under zh_HK, whose clock text puts the designator first
# ("上午 07:30:15") and is compared with an entry by its first five characters, not bytes (five bytes
# end inside 午, which no typed text can equal).
#
# A user lists the entry of the first tick, among entries that read otherwise: the time at Start, a
# later one, and with a designator the other half of the day; then leaves the pointer over another
# program's window. One interval after Start exactly one press and one release, about 100 ms apart,
# reach that window at the pointer: Start scans nothing at once, only the tick's entry fires, and the
# pointer stays where it was. Closed afterwards, the program ends with exit code 0.
source "$(dirname "$0")/../tools/lib.sh"
program_locale=$1 format=$2
morning=$(printf "${3:-}") afternoon=$(printf "${4:-}")
begin_test

log="$out/clicks.log"
start_recorder "$log"
start_instance

# The entry that names the Unix time $1, with the designator $2 (by default that of its half of the day).
entry_at() {  # time [designator]
  local designator=${2:-}
  [ -n "$designator" ] || { [ "$((10#$(date -d "@$1" +%H)))" -lt 12 ] && designator=$morning || designator=$afternoon; }
  date -d "@$1" +"${format//%p/$designator}"
}
# An ASCII entry is typed; one beyond it is set through the accessibility bus, as an input method
# commits its text in one piece.
enter() {  # text
  if LC_ALL=C grep -q '^[ -~]*$' <<<"$1"; then add_entry "$1"
  else a11y set-text "$pid" "$1" || fail "the text field can't be written"; click_button Add; fi
}

# Early in a minute, so that the typing before Start can't carry Start or the tick into another.
wait_for_second 2 45
now=$(date +%s)
current=$(entry_at "$now")
due=$(entry_at $((now + 60)))
listed=()
if [[ $format == *%p* ]]; then
  other_half=$afternoon
  [ "$((10#$(date -d "@$((now + 60))" +%H)))" -ge 12 ] && other_half=$morning
  listed+=("$(entry_at $((now + 60)) "$other_half")")
fi
listed+=("$due")
# Entries of other times that read as one listed already (the tick's would fire with it) are left out.
for entry in "$(entry_at $((now + 180)))" "$current"; do
  for known in "${listed[@]}" ""; do [ "$entry" == "$known" ] && break; done
  [ "$entry" == "$known" ] || listed+=("$entry")
done
for entry in "${listed[@]}"; do enter "$entry"; done
check_state "entries after ${#listed[@]} Adds" "${listed[*]}" entries

point_at "push button" Start
before_start=$(now_ms)
xdotool click 1
after_start=$(now_ms)
point_at_recorder
pointer_before=$(xdotool getmouselocation | cut -d' ' -f1-2)
check_state "Start enabled after Start" 0 enabled Start
check_eq "Stop enabled after Start" 1 "$(enabled Stop)"
[ "$(entry_at $((after_start / 1000)))" == "$current" ] && [ "$(entry_at $((after_start / 1000 + 61)))" == "$due" ] ||
  fail "setting up took too long: Start came at $(date -d "@$((after_start / 1000))" +%T)"
echo "Start clicked at $before_start..$after_start ms; entries ${listed[*]} ($due due); pointer $pointer_before"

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
check_eq "entries after the tick" "${listed[*]}" "$(entries)"
check_eq "Stop still enabled after the tick" 1 "$(enabled Stop)"
close_window "$window"
wait_end "$pid" 10
check_eq "exit code after close" 0 "$exit_code"
finish

#!/usr/bin/env bash
# Soak: the schedule runs for SOAK_MINUTES minutes (3 in the test run) with one matching entry for
# every minute of the run. Each tick gives exactly one pulse: none missed, none doubled. The
# instance's handles, GDI and USER objects and windows are the same at the end as after the first
# minute, and its private memory has grown by no more than a small fixed slack.
#
# The 30-minute run, for scripts/bench (about 32 minutes; needs morvane, recorder and probe built
# in that folder):
#
#   SOAK_MINUTES=30 MORVANE_BUILD=build/mingw bash tests/reliability/soak.sh
#
# Figures go to stdout; the recorder's log to $MORVANE_BUILD/tests/reliability/soak/.
source "$(dirname "$0")/../tools/lib.sh"
minutes=${SOAK_MINUTES:-3}
memory_slack=$((256 * 1024))  # bytes of private memory the run may add after its first minute
begin_test

start_recorder "$out/clicks.log"
start_instance
# The process whose open files and memory are read below: the program itself, as Linux sees it.
echo "measured: pid $linux_pid, $(linux_command_line "$linux_pid")"
echo "instance: Windows process $pid; $minutes minutes"

# One entry for each minute from now to two past the last tick: Start falls in the first of them
# and every tick in a later one, whatever the seconds.
wait_for_second 5 45
now=$(date +%s)
entries=()
for k in $(seq 0 $((minutes + 2))); do entries+=("$(date -d "@$((now + 60 * k))" +%H:%M)"); done
probe add "$pid" "${entries[@]}" >/dev/null
check_eq "entries" "$((minutes + 3))" "$(probe list "$pid" | sed -n 's/^count=//p')"

# Resources, as "handles gdi user windows private files anonymous": from Windows where it gives them
# (-1 where not), then from Linux the process's open files and its resident anonymous memory in
# bytes, for what Wine doesn't count for another process.
# The probe opens the instance's process, so that must still run; a probe that gives no figures
# says why: its exit status and its own and Wine's words (its module errors on), which the probe
# helper would throw away.
take_resources() {  # sets figures
  local windows status
  if ! kill -0 "$linux_pid" 2>/dev/null; then fail "the instance has ended before its resources were read"; finish; fi
  windows=$(WINEDEBUG="${WINEDEBUG:--all},err+module" run_wine "$probe_exe" resources "$pid" </dev/null 2>"$out/probe.err" |
    tr -d '\r'; exit "${PIPESTATUS[0]}")
  status=$?
  if [[ "$windows" != handles=* ]]; then
    fail "no figures from the probe (exit status $status): ${windows:-no output}; its errors: $(tr '\n' ' ' <"$out/probe.err")"
    finish
  fi
  figures="$(sed -E 's/[a-z]+=//g' <<<"$windows") $(ls "/proc/$linux_pid/fd" | wc -l)"
  figures+=" $(awk '/^RssAnon:/ {print $2 * 1024}' "/proc/$linux_pid/status")"
}

wait_for_second 5 45
probe press "$pid" Start >/dev/null
start=$(date +%s%3N)
echo "Start at $start ms, entries ${entries[*]}"
first=""
for k in $(seq 1 "$minutes"); do
  wait_releases "$k" $((start + 60000 * k + 10000))
  if ! kill -0 "$linux_pid" 2>/dev/null; then
    wait_end "$linux_pid" 0
    fail "the instance ended in minute $k with exit code $exit_code"
    finish
  fi
  take_resources
  echo "after minute $k: $(presses) presses, $(releases) releases; resources: $figures"
  [ "$k" -eq 1 ] && first=$figures
done
# A second pulse in the last minute would come within the scan, long before this.
sleep 2
take_resources; last=$figures

check_eq "button messages" "$(yes WM_LBUTTONDOWN WM_LBUTTONUP | head -n "$minutes" | paste -sd' ')" "$(button_messages)"
# Press k comes one interval after press k - 1, the first one interval after Start, each in a minute
# of its own.
k=0; previous=$start; seen_minutes=""
while read -r _ unix_ms message _; do
  [ "$message" == WM_LBUTTONDOWN ] || continue
  k=$((k + 1))
  check_range "press $k after the one before (ms)" 59000 61500 $((unix_ms - previous))
  previous=$unix_ms
  seen_minutes+="$(date -d "@$((unix_ms / 1000))" +%H:%M) "
done < <(grep WM_LBUTTON "$recorder_log")
check_eq "minutes with a press" "$minutes" "$(tr ' ' '\n' <<<"$seen_minutes" | grep . | sort -u | wc -l)"

read -r h1 g1 u1 w1 p1 f1 a1 <<<"$first"
read -r h2 g2 u2 w2 p2 f2 a2 <<<"$last"
echo "after the first minute: handles $h1, GDI $g1, USER $u1, windows $w1, private $p1 B; Linux: $f1 files, $a1 B anonymous"
echo "at the end:             handles $h2, GDI $g2, USER $u2, windows $w2, private $p2 B; Linux: $f2 files, $a2 B anonymous"
if [ -n "$first" ]; then
  no_growth() {  # what first last
    if [ "$2" == -1 ] || [ "$3" == -1 ]; then echo "note: this system gives no $1 for another process"
    else check_range "growth of $1 after the first minute" -1000000000 0 $(($3 - $2)); fi
  }
  no_growth handles "$h1" "$h2"
  no_growth "GDI objects" "$g1" "$g2"
  no_growth "USER objects" "$u1" "$u2"
  no_growth windows "$w1" "$w2"
  no_growth "open files" "$f1" "$f2"
  if [ "$p1" != -1 ] && [ "$p2" != -1 ]; then
    check_range "growth of private memory after the first minute (B)" -1000000000 "$memory_slack" $((p2 - p1))
  else
    echo "note: this system gives no private memory figure for another process; anonymous memory instead"
  fi
  check_range "growth of anonymous memory after the first minute (B)" -1000000000 "$memory_slack" $((a2 - a1))
fi
finish

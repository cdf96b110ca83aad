#!/usr/bin/env bash
# The session's end by a signal, the one named by the argument (TERM, HUP or INT). At rest, with the
# schedule on, it ends the program at once. Sent as the first of five equal entries presses the
# button, it ends the program only after the scan: five presses and five releases reach the window
# under the pointer, and the XTest pointer's button is up afterwards. Exit code 0 after TERM and
# HUP, 130 after INT.
source "$(dirname "$0")/../tools/lib.sh"
signal=${1:?usage: signal.sh TERM|HUP|INT [server-paused]}
# server-paused: the X server is stopped for 1.5 s right after the signal, so that the program ends
# while its last requests still wait unread; the server must take them all the same.
paused=${2:-}
case $signal in
  TERM | HUP) expected=0 ;;
  INT) expected=130 ;;
  *) die "no such case: $signal" ;;
esac
begin_test

# "up" or "down", as the X server holds XTest's button 1 for the whole display.
xtest_button() { xinput query-state "Virtual core XTEST pointer" | sed -n 's/^[[:space:]]*button\[1\]=//p'; }

echo "--- at rest"
start_instance
click_button Start
check_state "Stop enabled after Start" 1 enabled Stop
kill -s "$signal" "$pid"
wait_end "$pid" 10
check_eq "exit code after $signal at rest" "$expected" "$exit_code"
check_eq "XTest button 1 after $signal at rest" up "$(xtest_button)"

echo "--- during a hold"
start_scan_of_five
kill -s "$signal" "$pid"
sent=$(now_ms)
if [ "$paused" = server-paused ]; then kill -STOP "$xvfb_pid"; sleep 1.5; kill -CONT "$xvfb_pid"; fi
wait_end "$pid" 10
wait_five_releases "$log"
echo "$signal sent at $sent; recorder log:"; sed 's/^/  /' "$log"

check_eq "button events" "$(five_pulses)" "$(events_of "$log")"
last_release=$(last_release_ms "$log")
check_eq "$signal sent before the last release" 1 "$([ "$sent" -lt "${last_release:-0}" ] && echo 1 || echo 0)"
check_eq "exit code after $signal during a hold" "$expected" "$exit_code"
check_eq "XTest button 1 after $signal during a hold" up "$(xtest_button)"
finish

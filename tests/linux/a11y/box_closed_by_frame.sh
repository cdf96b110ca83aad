#!/usr/bin/env bash
# An exception box closed with the window frame's close box, then the program read once through
# the accessibility bus and its window closed: the program logs no GTK warning or critical (the
# accessibility bridge must not be left with the accessible objects of a box that is gone) and ends
# with exit code 0. The box comes from Start on a display without XTEST.
source "$(dirname "$0")/../tools/lib.sh"
xvfb_options=(-extension XTEST)
begin_test
start_instance
log="$out/program-1.log"

a11y press "$pid" Start || fail "no push button Start to press"
alert=$(a11y wait-alert "$pid" 15)
echo "the box through the accessibility bus:"; sed 's/^/  /' <<<"$alert"
grep -q '^label=.*XTEST' <<<"$alert" || fail "no box saying that XTEST is missing"
box=""
for _ in $(seq 100); do
  box=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Morvane$' 2>/dev/null | grep -vx "$window" | head -n 1)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "the box has no window of its own"

# The close box of the frame: the window manager asks the box to close.
wmctrl -i -c "$box"
boxes_left() { xdotool search --all --onlyvisible --pid "$pid" --name '^Morvane$' 2>/dev/null | grep -cvx "$window"; }
check_state "boxes after the frame's close" 0 boxes_left
a11y dump "$pid" >"$out/after-the-box.txt"
check_eq "the main window on the accessibility bus after the box" 1 "$(grep -c '^1 frame name=Morvane' "$out/after-the-box.txt")"

close_window "$window"
wait_end "$pid" 10
check_eq "exit code after close" 0 "$exit_code"
echo "the program's stderr:"; sed 's/^/  /' "$log"
check_eq "GTK warnings and criticals" "" "$(grep -E 'CRITICAL|WARNING' "$log")"
finish

#!/usr/bin/env bash
# Closing the main window ends the program at once with exit code 0: with Alt+F4 while the
# schedule runs, and with the close box of the frame while it is stopped.
source "$(dirname "$0")/../tools/lib.sh"
begin_test

# 1. Alt+F4 with the schedule running.
start_instance
click_control StartButton
check_state "Stop enabled after Start" 1 state_field control text=Stop enabled
xdotool windowactivate --sync "$(main_window_id)" key --clearmodifiers alt+F4
wait_end "$linux_pid" 10
check_eq "exit code after Alt+F4" 0 "$exit_code"
check_eq "main window after the end" "no main window" "$(probe dump)"

# 2. The close box at the right end of the frame's title bar (the window manager's frame around
# the client area).
start_instance
id=$(main_window_id)
frame=$(xwininfo -id "$id" -tree | awk '/Parent window id:/ {print $4}')
read -r fx fy fw < <(xwininfo -id "$frame" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
                                                   /^ *Width:/ {w = $2} END {print x, y, w}')
read -r cx cy < <(client_origin Morvane)
echo "frame at $fx,$fy, $fw wide; client area at $cx,$cy"
xdotool mousemove --sync $((fx + fw - 11)) $((fy + (cy - fy) / 2)) click 1
wait_end "$linux_pid" 10
check_eq "exit code after the close box" 0 "$exit_code"
finish

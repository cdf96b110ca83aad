#!/usr/bin/env bash
# The main window can be neither resized nor maximised. The window manager's gestures for both,
# an Alt+right-button drag and a double-click on the title bar, are tried on the main window and
# on the recorder's sizeable window: the recorder's changes size, the main window stays as it was.
source "$(dirname "$0")/../tools/lib.sh"
begin_test
start_recorder "$out/clicks.log"
start_instance

client_size() {  # window title: "width x height" of its client area as X sees it
  local id
  for id in $(xdotool search --name "^$1\$" 2>/dev/null); do
    xwininfo -id "$id" | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {if (w > 1) print w "x" h}'
  done
}
drag_resize() {  # window title: Alt+right-button drag from near the bottom-right corner
  local x y w h
  read -r x y < <(client_origin "$1")
  read -r w h < <(client_size "$1" | tr 'x' ' ')
  xdotool mousemove --sync $((x + w - 10)) $((y + h - 10)) keydown alt mousedown 3
  local step
  for step in 1 2 3 4 5 6; do xdotool mousemove_relative --sync 10 8; sleep 0.05; done
  xdotool mouseup 3 keyup alt
  sleep 0.5
}
title_double_click() {  # window title: a double-click in the middle of the frame's title bar
  local x y w h
  read -r x y < <(client_origin "$1")
  read -r w h < <(client_size "$1" | tr 'x' ' ')
  xdotool mousemove --sync $((x + w / 2)) $((y - 8)) click --repeat 2 --delay 80 1
  sleep 0.5
}

take_state
main_before="$(state_field form "" sx),$(state_field form "" sy) $(state_field form "" cw)x$(state_field form "" ch)"
x_before=$(client_size Morvane)
recorder_before=$(client_size Recorder)

drag_resize Morvane
take_state
check_eq "main window after the resize drag (Win32)" "$main_before" \
  "$(state_field form "" sx),$(state_field form "" sy) $(state_field form "" cw)x$(state_field form "" ch)"
check_eq "main window after the resize drag (X)" "$x_before" "$(client_size Morvane)"
title_double_click Morvane
take_state
check_eq "main window after the title bar double-click (Win32)" "$main_before" \
  "$(state_field form "" sx),$(state_field form "" sy) $(state_field form "" cw)x$(state_field form "" ch)"
check_eq "main window after the title bar double-click (X)" "$x_before" "$(client_size Morvane)"

# The same gestures on a sizeable window show that they reach the window manager.
drag_resize Recorder
recorder_resized=$(client_size Recorder)
[ "$recorder_resized" != "$recorder_before" ] && pass "the drag resizes the recorder: $recorder_before -> $recorder_resized" \
  || fail "the drag left the recorder at $recorder_resized: the gesture does not work here"
title_double_click Recorder
recorder_maximised=$(client_size Recorder)
[ "$recorder_maximised" != "$recorder_resized" ] && pass "the double-click maximises the recorder: $recorder_maximised" \
  || fail "the double-click left the recorder at $recorder_maximised: the gesture does not work here"
finish

#!/usr/bin/env bash
# The main window can be neither resized nor maximised. The window manager's gestures for both,
# an Alt+right-button drag and a double-click on the title bar, are tried on the main window and
# on the recorder's sizeable window: the recorder's changes size, the main window stays as it was.
# The window manager handles the gestures in the order they come, so each gesture on the main
# window is followed by one on the recorder, and once the recorder has changed, the gesture on the
# main window has been handled too: no fixed wait decides what is seen.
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
  for _ in 1 2 3 4 5 6; do xdotool mousemove_relative --sync 10 8; sleep 0.05; done
  xdotool mouseup 3 keyup alt
}
title_double_click() {  # window title: a double-click in the middle of the frame's title bar
  local x y w h
  read -r x y < <(client_origin "$1")
  read -r w h < <(client_size "$1" | tr 'x' ' ')
  xdotool mousemove --sync $((x + w / 2)) $((y - 8)) click --repeat 2 --delay 80 1
}
recorder_changed() {  # old size, what the gesture was: waits up to 10 s for the recorder to change
  local size deadline=$(($(date +%s) + 10))
  while size=$(client_size Recorder); [ "$size" = "$1" ] && [ "$(date +%s)" -lt "$deadline" ]; do sleep 0.1; done
  [ "$size" != "$1" ] && pass "$2 changes the recorder: $1 -> $size" \
    || fail "$2 left the recorder at $size: the gesture does not work here"
  recorder=$size
}
main_state() {  # the main window's place and client size, as Win32 gives them
  take_state
  echo "$(state_field form "" sx),$(state_field form "" sy) $(state_field form "" cw)x$(state_field form "" ch)"
}

main_before=$(main_state)
x_before=$(client_size Morvane)
recorder=$(client_size Recorder)

drag_resize Recorder
recorder_changed "$recorder" "the resize drag"

drag_resize Morvane
drag_resize Recorder
recorder_changed "$recorder" "a resize drag after the main window's"
check_eq "main window after the resize drag (Win32)" "$main_before" "$(main_state)"
check_eq "main window after the resize drag (X)" "$x_before" "$(client_size Morvane)"

# Last, since the maximised recorder covers the main window.
title_double_click Morvane
title_double_click Recorder
recorder_changed "$recorder" "the title bar double-click after the main window's"
check_eq "main window after the title bar double-click (Win32)" "$main_before" "$(main_state)"
check_eq "main window after the title bar double-click (X)" "$x_before" "$(client_size Morvane)"
finish

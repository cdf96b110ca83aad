#!/usr/bin/env bash
# The program is started on an X display with a WAYLAND_DISPLAY left over from another session: the
# socket file is there, but no compositor listens on it (an X11 session started from a Wayland one,
# ssh, sudo). Nobody is asked for remote control: the program clicks through XTest, one interval
# after Start, as the other X11 tests see.
runtime=${MORVANE_BUILD:-build/linux}/tests/linux/stale-wayland
mkdir -p "$runtime"
chmod 700 "$runtime"
rm -f "$runtime/wayland-gone"
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$runtime/wayland-gone" ||
  { echo "FAIL: no socket file left behind"; exit 1; }
# shellcheck disable=SC2034  # read by start_instance
program_env=(WAYLAND_DISPLAY=wayland-gone XDG_RUNTIME_DIR="$(cd "$runtime" && pwd)")
set -- de_DE.UTF-8 %H:%M
source "$(dirname "$0")/click_at_tick.sh"

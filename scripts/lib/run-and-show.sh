# scripts/run's one way of starting a program, for both routes (morvane.exe under Wine, the Linux
# program): on the user's display, or on a new Xvfb display (with openbox) when none is set, where
# it waits for the window and saves a screenshot. Sourced after scripts/lib/common.sh and
# scripts/lib/ending.sh, in the run's own process-id namespace (own_pid_namespace).
#
# The route names its program with show_as before run_and_show, and may define end_route, run at
# the end after the program has ended (for instance: end the prefix's wineserver).
# shellcheck shell=bash

# show_as NAME SCREENSHOT SETTLE DISPLAYS WINDOW...: the program that run_and_show starts.
#   NAME        the program's name in the messages
#   SCREENSHOT  where the screenshot goes
#   SETTLE      seconds for the window to draw itself once it is there, before the screenshot
#   DISPLAYS    the variables that name a display the program can use (DISPLAY, and for the Linux
#               program WAYLAND_DISPLAY); with none of them set, Xvfb is started
#   WINDOW      xdotool search's arguments that find the program's window
show_as() {
  shown_name=$1 shown_screenshot=$2 shown_settle=$3 shown_displays=$4
  shift 4
  shown_window=("$@")
}

# run_and_show COMMAND [ARGS]: starts the program, waits for it and exits with its exit code. Ended
# by SIGTERM or SIGINT (Ctrl+C), or by any other way out, it ends the program first, while its
# display is still there (the Linux program then sends the release of a hold in progress), then the
# route's processes and the display it started; whatever else is left (the accessibility bus that
# GTK's bridge starts when there is no session bus) ends with the run's namespace.
run_and_show() {
  # Every process started from here on gets a process group of its own, so that the terminal's
  # Ctrl+C reaches this script alone, which ends the program before the display; Xvfb, in the
  # script's group, would end at once and take the program's connection with it.
  set -m
  shown_headless=1
  local name
  for name in $shown_displays; do [ -n "${!name:-}" ] && shown_headless=0; done
  if [ "$shown_headless" -eq 1 ]; then
    start_display
    echo "No display is set: started Xvfb on $DISPLAY (with openbox)."
  fi
  shown_pid=""
  trap end_shown_run EXIT
  trap 'exit 143' TERM
  trap 'exit 130' INT
  "$@" &
  shown_pid=$!
  echo "$shown_name is running (pid $shown_pid) on display ${WAYLAND_DISPLAY:-$DISPLAY}."
  if [ "$shown_headless" -eq 1 ]; then
    # Up to 30 s by the clock, for a loaded machine.
    local deadline=$((SECONDS + 30))
    until xdotool search "${shown_window[@]}" >/dev/null 2>&1; do
      [ "$SECONDS" -lt "$deadline" ] && kill -0 "$shown_pid" 2>/dev/null || break
      sleep 0.1
    done
    sleep "$shown_settle"
    import -display "$DISPLAY" -window root "$shown_screenshot" && echo "Screenshot of the window: $shown_screenshot"
    echo "Press Ctrl+C to end the program."
  fi
  wait "$shown_pid"
  local code=$?
  shown_pid=""
  echo "$shown_name ended with exit code $code."
  exit "$code"
}

end_shown_run() {
  trap '' TERM INT
  set +m  # the processes keep their groups; bash writes no notes on the jobs it ends
  if [ -n "${shown_pid:-}" ] && kill -0 "$shown_pid" 2>/dev/null; then
    kill -s TERM "$shown_pid" 2>/dev/null
    local deadline=$((SECONDS + 10))
    while kill -0 "$shown_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
    if ! kill -0 "$shown_pid" 2>/dev/null; then
      wait "$shown_pid"
      echo "$shown_name ended with exit code $? after SIGTERM."
    fi
  fi
  declare -F end_route >/dev/null && end_route
  [ "${shown_headless:-0}" -eq 1 ] && stop_display
  return 0
}

# The Linux program's test tier: sourced by scripts/test after scripts/lib/common.sh, where
# run_ctest, passed and failed are defined.

# Builds the linux preset and runs its ctest tests on an X display of their own (Xvfb with openbox),
# so that they share no display with the Wine tier. Adds to passed/failed as run_ctest does.
run_linux_tier() {
  echo "== Linux program tests (native, under Xvfb)"
  build_preset linux
  local saved_display=${DISPLAY-} saved_xvfb=${xvfb_pid-} saved_openbox=${openbox_pid-}
  xvfb_pid=""; openbox_pid=""
  start_display
  run_ctest linux
  stop_display
  xvfb_pid=$saved_xvfb; openbox_pid=$saved_openbox
  if [ -n "$saved_display" ]; then export DISPLAY=$saved_display; else unset DISPLAY; fi
}

# scripts/run linux: builds the Linux program alone (no tests) and starts it, on your display or,
# when none is set, on a new Xvfb display (with openbox), saving a screenshot of the window and
# printing its path.
run_linux_program() {
  build_preset linux-release >/dev/null
  local program="$root/build/linux-release/morvane"
  [ -x "$program" ] || die "the build made no $program"
  local headless=0
  # In a Wayland session the program draws there and clicks through the desktop portal.
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    headless=1
    start_display
    echo "No display is set: started Xvfb on $DISPLAY (with openbox)."
  fi
  trap '[ "$headless" -eq 1 ] && stop_display' EXIT
  "$program" &
  local pid=$!
  echo "morvane is running (pid $pid) on display ${WAYLAND_DISPLAY:-$DISPLAY}."
  if [ "$headless" -eq 1 ]; then
    for _ in $(seq 100); do
      xdotool search --onlyvisible --name '^Morvane$' >/dev/null 2>&1 && break
      sleep 0.1
    done
    sleep 0.3
    local shot="$root/build/morvane-linux-screenshot.png"
    import -display "$DISPLAY" -window root "$shot" && echo "Screenshot of the window: $shot"
    echo "Press Ctrl+C to end the program."
  fi
  wait "$pid"
  local code=$?
  echo "morvane ended with exit code $code."
  exit "$code"
}

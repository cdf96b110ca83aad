# The Linux program's test tier: sourced by scripts/test after scripts/lib/common.sh, where
# run_ctest, passed and failed are defined.
# shellcheck shell=bash

: "${root:?}"  # the repository's top folder

# Builds the linux preset and runs its ctest tests on an X display of their own (Xvfb with openbox),
# so that they share no display with the Wine tier. Adds to passed/failed as run_ctest does. Run as
# a background tier (a subshell): its display ends with the run's process-id namespace, not by the
# ids it was started with, which another tier's process may have by then.
run_linux_tier() {
  echo "== Linux program tests (native, under Xvfb)"
  build_preset linux
  start_display
  run_ctest linux
}

# scripts/run linux: builds the Linux program alone (no tests) and starts it as run_and_show does
# (scripts/lib/run-and-show.sh): on your display or, when none is set, on a new Xvfb display (with
# openbox), saving a screenshot of the window and printing its path.
run_linux_program() {
  build_preset linux-release >/dev/null
  local program="$root/build/linux-release/morvane"
  [ -x "$program" ] || die "the build made no $program"
  # In a Wayland session the program draws there and clicks through the desktop portal.
  show_as morvane "$root/build/morvane-linux-screenshot.png" 0.3 "DISPLAY WAYLAND_DISPLAY" \
    --onlyvisible --name '^Morvane$'
  run_and_show "$program"
}

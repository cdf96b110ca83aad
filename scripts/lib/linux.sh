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

# The Wayland tier: the Linux program end to end on headless Wayland desktops (tests/wayland/).
# Sourced by scripts/test after scripts/lib/common.sh, where run_ctest, passed and failed are defined.
# shellcheck shell=bash

# Builds the wayland preset (the linux configuration in a folder of its own, so that it builds beside
# the Linux tier) and runs its tests all at once: each starts a desktop of its own and waits for real
# 60 s ticks. They need no X display.
run_wayland_tier() {
  echo "== Linux program tests on Wayland (headless mutter, gnome-shell and kwin with their portals)"
  build_preset wayland
  run_ctest wayland
}

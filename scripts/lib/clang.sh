# The second compiler: clang 14 and lld build the program and every Windows test (warnings are
# errors, with clang's stricter set), and the in-process Windows tier runs again on that build.
# The end-to-end and out-of-process reliability tests run on the release compiler's build only
# (the clang test preset leaves them out). Run by scripts/test through start_tier, so it has a
# display, a Wine prefix and a wineserver of its own.
clang_tier() {
  # The build at a lower priority; the tests under Wine, which time holds and ticks, at the usual.
  cmake --preset clang >/dev/null || die "configuring the clang build failed"
  nice -n 10 cmake --build --preset clang || die "the clang build failed"
  use_wine_prefix test-clang
  trap 'stop_wineserver; stop_display' EXIT
  start_display
  start_wineserver
  unmanaged_windows
  run_ctest clang
}

start_clang_tier() {
  tier_wanted clang || return 0
  prepare_wine_template  # once, here: the tiers in parallel only copy it
  start_tier clang clang_tier
}

# The second compiler: the release's clang and lld build the program and every Windows test (warnings are
# errors, with clang's stricter set), and the in-process Windows tier runs again on that build.
# The end-to-end and out-of-process reliability tests run on the release compiler's build only
# (the clang test preset leaves them out). Run by scripts/test through start_tier, so it has a
# display, a Wine prefix and a wineserver of its own.
# shellcheck shell=bash

clang_tier() {
  # The build at a lower priority; the tests under Wine, which time holds and ticks, at the usual.
  cmake --preset clang >/dev/null || die "configuring the clang build failed"
  nice -n 10 cmake --build --preset clang || die "the clang build failed"
  use_wine_prefix test-clang
  # The display ends with the run's process-id namespace (run_linux_tier says why).
  trap 'stop_display_watch; stop_wineserver' EXIT
  start_display
  start_wineserver
  unmanaged_windows
  start_display_watch
  run_ctest clang
  stop_display_watch
}

# While the tests run, a client asks the display for its window manager every half second and
# says when, and how, the display did not answer: the in-process tests' windows need the display
# at every process start, and a test that failed for the display shows it at the same time here.
start_display_watch() {
  local display=$DISPLAY server=${xvfb_pid:-}
  (
    while sleep 0.5; do
      answer=$(xprop -display "$display" -root _NET_SUPPORTING_WM_CHECK 2>&1) && continue
      echo "$(date +%T.%3N) display $display did not answer (Xvfb $server $(alive_or_gone "$server")): $answer" >&2
    done
  ) &
  display_watch_pid=$!
}

stop_display_watch() {
  end_children "${display_watch_pid:-}"
  display_watch_pid=""
  return 0
}

start_clang_tier() {
  tier_wanted clang || return 0
  prepare_wine_template  # once, here: the tiers in parallel only copy it
  start_tier clang clang_tier
}

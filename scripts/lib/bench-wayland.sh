# The Linux program's benchmarks on Wayland, sourced by scripts/lib/bench-linux.sh. Each runs in a
# subshell on a headless desktop of its own, set up as the Wayland tier's tests are
# (tests/wayland/tools/lib.sh): private buses, the compositor and its portal, a recorder window
# under the pointer. Nothing is asserted: the figures go to build/bench-results-linux/wayland-*.txt.
#
#   hold        BENCH_WAYLAND_PULSES (25) pulses in one scan under one consent, on mutter, gnome-shell
#               and kwin: the hold at the recorder by the compositor's event times and by receive time,
#               and each press's latency from its NotifyPointerButton on the bus to the recorder
#   idle        BENCH_IDLE_SECONDS (600) on mutter: CPU time and wake-ups of the program with the
#               schedule on and a portal session open, against the program stopped after the desktop's
#               consent was refused (the portal running, no session) and the program stopped that
#               never asked (no portal); the portal's two processes read alike
#   start-up    BENCH_STARTS (15) starts on mutter: to the compositor's first frame callback
#   two         two instances on one seat, on mutter and kwin, BENCH_WAYLAND_PULSES (25) equal
#               entries each, started within a second: their scans overlap. The button events sent
#               on the bus, the presses and releases at the recorder, and its holds
# shellcheck shell=bash

# From scripts/lib/bench-linux.sh: the top folder, the results' folder and the build measured;
# bench_stats (bench/stats.py) from scripts/bench.
: "${root:?}" "${linux_bench_out:?}" "${linux_bench_build:?}"

# A world of its own for one benchmark: $1 names its folder, $2 is the compositor.
wayland_bench_world() {
  MORVANE_BUILD=$linux_bench_build MORVANE_TEST=bench source "$root/tests/wayland/tools/lib.sh"
  out="$linux_bench_out/wayland-$1"
  begin_session "$2" >/dev/null
}

wayland_hold_bench() {  # compositor
  local pulses=${BENCH_WAYLAND_PULSES:-25}
  (
    wayland_bench_world "hold-$1" "$1"
    start_instance
    wait_for_second 2 25
    start_schedule >/dev/null
    a11y set-text "$pid" "$(minute 60)"
    a11y press "$pid" Add "$pulses"
    wait_events release "$pulses" $((started + 75000 + pulses * 200))
    sleep 1
    wayland_hold_summary >"$linux_bench_out/wayland-hold-$1.txt"
  )
}

wayland_two_instances_bench() {  # compositor
  local pulses=${BENCH_WAYLAND_PULSES:-25}
  (
    wayland_bench_world "two-$1" "$1"
    local first second entry
    start_instance; first=$pid
    start_instance; second=$pid
    wait_for_second 2 20
    entry=$(date -d "@$(($(date +%s) + 60))" +%H:%M)
    for pid in "$first" "$second"; do a11y set-text "$pid" "$entry"; a11y press "$pid" Add "$pulses"; done
    pid=$first; start_schedule >/dev/null
    pid=$second; start_schedule >/dev/null
    wait_events release $((2 * pulses)) $((started + 75000 + pulses * 400))
    sleep 3
    {
      echo "sent $(portal_calls | grep -c ' NotifyPointerButton ')"
      echo "presses $(count_of press)"
      echo "releases $(count_of release)"
      wayland_two_holds "$recorder_log"
    } >"$linux_bench_out/wayland-two-$1.txt"
  )
}

# The holds at the recorder, by the compositor's event times.
wayland_two_holds() {  # recorder log
  awk '$1 == "press" {p = $3} $1 == "release" && p != "" {print "hold", $3 - p; p = ""}' "$1" |
    bench_stats hold_min=hold.min:d hold_median=hold.median:.1f hold_max=hold.max:d
}

# The hold figures of one run, from the bus's and the recorder's logs ($out, portal_log, recorder_log).
wayland_hold_summary() {
  portal_calls | awk '$2 == "NotifyPointerButton" {print ($4 == 1 ? "sent" : "sent-up"), $1}' >"$out/sent.txt"
  wayland_hold_figures "$out/sent.txt" "$recorder_log"
}
# The button events sent on the bus ("sent|sent-up <ms>") and the recorder's log -> the figures: each
# press to release as sent, by the compositor's event times and by receive time, and each press's
# latency from the bus to the recorder.
wayland_hold_figures() {  # sent, recorder log
  awk '
      $1 == "sent" { sent[++s] = $2; next }
      $1 == "sent-up" { printf "bus %.17g\n", $2 - sent[s]; next }
      $1 == "press" { pe = $3; pm = $4; n++; printf "latency %.17g\n", $5 - sent[n] }
      $1 == "release" && pe != "" { printf "event %.17g\nreceived %.17g\n", $3 - pe, $4 - pm; pe = "" }' "$1" "$2" |
    bench_stats bus_min=bus.min:d bus_median=bus.median:.1f bus_max=bus.max:d \
      pulses=latency.count event_min=event.min:d event_median=event.median:.1f event_max=event.max:d \
      received_min=received.min received_median=received.median received_max=received.max \
      latency_min=latency.min:d latency_median=latency.median:.1f latency_max=latency.max:d
}

wayland_idle_bench() {  # with|refused|without: a portal session open, refused, or never asked for
  local seconds=${BENCH_IDLE_SECONDS:-600} session=$1
  (
    wayland_bench_world "idle-$session" mutter
    start_instance
    a11y press "$pid" Add  # "HH:MM": never a clock prefix
    if [ "$session" = with ]; then start_schedule >/dev/null; fi
    if [ "$session" = refused ]; then
      a11y press "$pid" Start
      "$python" "$tools/consent.py" cancel 60 >/dev/null
      [ -n "$(box_text 30)" ] && a11y press "$pid" OK
    fi
    sleep 5
    local portal backend
    portal=$(bus_call GetConnectionUnixProcessID org.freedesktop.portal.Desktop 2>/dev/null | sed -n 's/^(uint32 \([0-9]*\),)$/\1/p')
    backend=$(bus_call GetConnectionUnixProcessID org.freedesktop.impl.portal.desktop.gnome 2>/dev/null |
      sed -n 's/^(uint32 \([0-9]*\),)$/\1/p')
    local who name process until=$((SECONDS + seconds)) samplers=()
    for who in "program $pid" "portal $portal" "backend ${backend:-}"; do
      read -r name process <<<"$who"
      [ -n "$process" ] || continue
      (
        n=0
        echo "s 0"; linux_schedstat "$process"
        while [ "$SECONDS" -lt "$until" ]; do sleep 1; n=$((n + 1)); echo "s $n"; linux_schedstat "$process"; done
      ) >"$out/samples-$name.txt" &
      samplers+=($!)
    done
    wait "${samplers[@]}"
    for who in program portal backend; do
      [ -s "$out/samples-$who.txt" ] && linux_idle_summary "$out/samples-$who.txt" | sed "s/^idle_/${who}_/"
    done >"$linux_bench_out/wayland-idle-$session.txt"
  )
}

# Start-up: from just before the start to the compositor's first frame callback for the window's
# first drawing (the moment it was shown), read off the program's own Wayland protocol log
# (WAYLAND_DEBUG=1: each line stamped with CLOCK_REALTIME in ms, from microseconds taken modulo 2^32).
wayland_startup_bench() {
  local runs=${BENCH_STARTS:-15}
  (
    wayland_bench_world startup mutter
    local i before trace shown
    : >"$out/runs.txt"
    for i in $(seq "$runs"); do
      trace="$out/wayland-debug-$i.log"
      before=$(date +%s%6N)
      WAYLAND_DEBUG=1 setpriv --pdeathsig TERM env LOCPATH="$locales" LC_ALL=de_DE.UTF-8 "$exe" 2>"$trace" >/dev/null </dev/null &
      pid=$!
      wait_until 30 first_frame_shown "$trace"
      shown=$(first_frame_shown "$trace")
      end_processes "$pid"; wait "$pid" 2>/dev/null
      [ -n "$shown" ] && awk -v b="$before" -v s="$shown" 'BEGIN { m = 4294967296 / 1000; d = s - (b % 4294967296) / 1000; if (d < 0) d += m; printf "shown_ms %.1f\n", d }' >>"$out/runs.txt"
    done
    wayland_startup_figures "$out/runs.txt" >"$linux_bench_out/wayland-startup.txt"
  )
}

wayland_startup_figures() {  # runs ("shown_ms <ms>")
  awk '{ print "shown", $2 }' "$1" |
    bench_stats startup_min_ms=shown.min:.1f startup_median_ms=shown.median:.1f startup_max_ms=shown.max:.1f startup_runs=shown.count
}

# The stamp (ms) of the frame callback that follows the first buffer attached; fails while none.
first_frame_shown() {  # protocol log
  awk '
    !attached && /\.attach\(wl_buffer@/ { attached = 1; next }
    attached && callback == "" && /\.frame\(new id wl_callback@/ { callback = $0; sub(/.*new id /, "", callback); sub(/\).*/, "", callback); next }
    callback != "" && index($0, "] " callback ".done(") { t = $1; gsub(/[][]/, "", t); print t; found = 1; exit }
    END { exit !found }' "$1"
}

run_wayland_bench() {
  echo "   Wayland: holds on mutter, gnome-shell and kwin; two instances on mutter and kwin; idle with a portal session, refused and never asked (${BENCH_IDLE_SECONDS:-600} s)"
  local c
  for c in mutter gnome-shell kwin; do wayland_hold_bench "$c" & done
  for c in mutter kwin; do wayland_two_instances_bench "$c" & done
  wayland_idle_bench with &
  wayland_idle_bench refused &
  wayland_idle_bench without &
  wait
  echo "   Wayland: start-up"
  wayland_startup_bench
}

print_wayland_rows() {
  wv() { local x; x=$(awk -v k="$1" '$1 == k { print $2; exit }' "$linux_bench_out/wayland-$2.txt" 2>/dev/null); echo "${x:-n/a}"; }
  local c
  for c in mutter gnome-shell kwin; do
    echo "| Wayland hold, $c, $(wv pulses "hold-$c") pulses | As sent: NotifyPointerButton press to release on the bus, min / median / max | $(wv bus_min "hold-$c") / $(wv bus_median "hold-$c") / $(wv bus_max "hold-$c") ms |"
    echo "| Wayland hold, $c | By the compositor's event times | $(wv event_min "hold-$c") / $(wv event_median "hold-$c") / $(wv event_max "hold-$c") ms |"
    echo "| Wayland hold, $c | By the recorder's receive time | $(wv received_min "hold-$c") / $(wv received_median "hold-$c") / $(wv received_max "hold-$c") ms |"
    echo "| Wayland hold, $c | Press latency, NotifyPointerButton on the bus to the recorder | $(wv latency_min "hold-$c") / $(wv latency_median "hold-$c") / $(wv latency_max "hold-$c") ms |"
  done
  for c in mutter kwin; do
    echo "| Wayland, two instances on one seat, $c | Button events sent / presses / releases at the recorder | $(wv sent "two-$c") / $(wv presses "two-$c") / $(wv releases "two-$c") |"
    echo "| Wayland, two instances on one seat, $c | Holds at the recorder (compositor's event times), min / median / max | $(wv hold_min "two-$c") / $(wv hold_median "two-$c") / $(wv hold_max "two-$c") ms |"
  done
  local w
  for w in with refused without; do
    local what="schedule on, portal session open"
    [ "$w" = refused ] && what="stopped, consent refused (portal running, no session)"
    [ "$w" = without ] && what="stopped, never started (no portal)"
    echo "| Wayland idle, $(wv program_seconds "idle-$w") s, $what | Program: CPU time / wake-ups | $(wv program_cpu_ms "idle-$w") ms / $(wv program_wakeups "idle-$w") ($(wv program_wakeups_per_minute "idle-$w") a minute) |"
    echo "| Wayland idle, $what | xdg-desktop-portal / xdg-desktop-portal-gnome: CPU time / wake-ups | $(wv portal_cpu_ms "idle-$w") ms / $(wv portal_wakeups "idle-$w"); $(wv backend_cpu_ms "idle-$w") ms / $(wv backend_wakeups "idle-$w") |"
  done
  echo "| Wayland start-up, $(wv startup_runs startup) runs, mutter | Start to the first frame shown (the compositor's frame callback): min / median / max | $(wv startup_min_ms startup) / $(wv startup_median_ms startup) / $(wv startup_max_ms startup) ms |"
}

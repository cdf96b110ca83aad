# The Linux program's benchmarks, sourced by scripts/bench, which runs run_linux_bench. Nothing is
# asserted: the figures are printed.
#
#   idle cost    BENCH_IDLE_SECONDS (600) with the schedule on and one entry that never matches:
#                CPU time and wake-ups of the program's own process, from /proc/<pid>/task/*/schedstat
#   ticks        BENCH_TICK_MINUTES (15) ticks, one entry for each: every press's offset from the
#                Start button's release + k x 60,000 ms, by the receive times of one raw X recorder;
#                beside it a bare timerfd program (tests/linux/tools/ticker.cpp), the machine's own
#   wayland      the same program on headless Wayland desktops (scripts/lib/bench-wayland.sh)
#   hold         BENCH_PULSES (100) pulses in one scan, press to release at an X recorder window, and
#                the program's CPU time per pulse; once on its own and once, last, beside 16 busy
#                loops
#   start-up     fork to the window viewable, median of BENCH_STARTS (15), with and without the
#                accessibility bridge
#   footprint    resident and private memory after start, binary and .deb size (cpack --preset linux)
#
# `scripts/bench --linux` runs only these (about 17 minutes) and prints their table; a full
# `scripts/bench` runs them in the background beside the Windows benchmarks. `scripts/bench --linux
# --table` prints the last table again. Results are kept in build/bench-results-linux/ (the Windows
# benchmarks clear build/bench-results/ when they start). BENCH_LINUX_PARTS (all: "idle ticks wayland hold
# hold-load startup footprint") picks some of them; BENCH_LINUX_BUILD measures another linux build
# folder (default build/linux, built first).
# shellcheck shell=bash

: "${root:?}"  # the repository's top folder, from scripts/bench
linux_bench_out="$root/build/bench-results-linux"
linux_bench_build="${BENCH_LINUX_BUILD:-$root/build/linux}"
source "$root/scripts/lib/bench-wayland.sh"  # the same program on headless Wayland desktops
linux_bench_parts=" ${BENCH_LINUX_PARTS:-idle ticks wayland hold hold-load startup footprint} "
linux_bench_part() { [[ "$linux_bench_parts" == *" $1 "* ]]; }

# Starts the program on the current display with the test locale (24 hours, leading zero); sets
# bench_pid to the program's own process id (env execs it).
linux_bench_start() {
  env LOCPATH="$linux_bench_build/tests/linux/logic/locales" LC_ALL=de_DE.UTF-8 "$linux_bench_build/morvane" \
    >>"$linux_bench_out/program.log" 2>&1 </dev/null &
  bench_pid=$!
  /usr/bin/python3 "$root/tests/linux/tools/a11y.py" wait "$bench_pid" 15 || die "the Linux program has no window"
  [ "$(cat /proc/$bench_pid/comm)" = morvane ] || die "process $bench_pid is not the program"
}

# A display of its own (Xvfb with openbox) and a private session bus, on which the program's
# accessibility bridge starts the accessibility bus (the benchmarks drive the program through it).
linux_bench_world() {
  start_display
  local f; f=$(mktemp)
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$f" >/dev/null 2>&1 &
  bench_bus_pid=$!
  local i
  for i in $(seq 100); do [ -s "$f" ] && break; sleep 0.05; done
  export DBUS_SESSION_BUS_ADDRESS; DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$f")
  rm -f "$f"
}
linux_bench_world_end() {
  end_children "${bench_pid:-}" "${bench_bus_pid:-}"
  stop_display
}

a11y_bench() { /usr/bin/python3 "$root/tests/linux/tools/a11y.py" "$@"; }

# One line per thread of the process: "<tid> <CPU ns> <times scheduled>" (schedstat).
linux_schedstat() {  # pid
  local t cpu_ns scheduled
  for t in /proc/"$1"/task/*; do
    read -r cpu_ns _ scheduled <"$t/schedstat" 2>/dev/null && echo "${t##*/} $cpu_ns $scheduled"
  done
}

linux_idle_bench() {
  local seconds=${BENCH_IDLE_SECONDS:-600}
  linux_bench_start
  a11y_bench press "$bench_pid" Add  # "HH:MM": never a clock prefix
  a11y_bench press "$bench_pid" Start
  sleep 5
  # Sampled every second; a thread's figures count from the first sample, or from its start for a
  # thread that comes later, so that threads coming and going don't distort the sums.
  local n=0 until=$((SECONDS + seconds))
  {
    echo "s 0"; linux_schedstat "$bench_pid"
    while [ "$SECONDS" -lt "$until" ]; do
      sleep 1
      n=$((n + 1)); echo "s $n"; linux_schedstat "$bench_pid"
    done
  } >"$linux_bench_out/idle-samples.txt"
  linux_idle_summary "$linux_bench_out/idle-samples.txt" >"$linux_bench_out/idle.txt"
  kill "$bench_pid"; wait "$bench_pid" 2>/dev/null
}

# The idle figures of a samples file ("s <n>" lines, each followed by linux_schedstat's lines).
linux_idle_summary() {  # samples file
  awk '
    $1 == "s" { if (sample > 0 && moved) active++; sample = $2; moved = 0; next }
    {
      if (!($1 in ns)) { ns[$1] = (sample == 0 ? $2 : 0); runs[$1] = (sample == 0 ? $3 : 0); if (sample == 0) next }
      if ($3 != runs[$1]) moved = 1
      cpu += $2 - ns[$1]; wakes += $3 - runs[$1]; ns[$1] = $2; runs[$1] = $3; threads[$1] = 1
    }
    END {
      if (moved) active++
      for (t in ns) all++
      printf "idle_seconds %d\nidle_cpu_ms %.3f\nidle_cpu_percent %.5f\n", sample, cpu / 1e6, cpu / 1e9 / sample * 100
      printf "idle_wakeups %d\nidle_wakeups_per_minute %.2f\nidle_active_seconds %d\nidle_threads %d\nidle_ticks_expected %d\n",
        wakes, wakes / sample * 60, active, all, int(sample / 60)
    }' "$1"
}

# The program's CPU time so far, all threads, in ns.
linux_cpu_ns() { linux_schedstat "$1" | awk '{ ns += $2 } END { printf "%d\n", ns }'; }

# 16 busy loops, one per core and then some, for the hold beside a loaded machine; ended by
# linux_busy_end.
linux_busy_start() {
  busy_pids=()
  local i
  for i in $(seq 16); do timeout 600 sh -c 'while :; do :; done' & busy_pids+=($!); done
}
linux_busy_end() { [ ${#busy_pids[@]} -gt 0 ] && kill "${busy_pids[@]}" 2>/dev/null; wait "${busy_pids[@]}" 2>/dev/null; busy_pids=(); }

linux_hold_bench() {  # [load]: beside 16 busy loops; the figures go to hold-load.txt
  local pulses=${BENCH_PULSES:-100} name=hold
  [ "${1:-}" = load ] && name="hold-load"
  local log="$linux_bench_out/$name-recorder.log"
  "$linux_bench_build/tests/linux/tools/xrecorder" "$log" 40 40 240 160 &
  local recorder=$!
  linux_bench_start
  # Early enough in a minute that the whole scan (100 ms a pulse) stays in the tick's minute.
  while sec=$((10#$(date +%S))); [ "$sec" -lt 2 ] || [ "$sec" -gt 30 ]; do sleep 0.5; done
  local due; due=$(date -d "@$(($(date +%s) + 60))" +%H:%M)
  a11y_bench set-text "$bench_pid" "$due"
  a11y_bench press "$bench_pid" Add "$pulses"
  a11y_bench press "$bench_pid" Start
  sleep 1
  xdotool mousemove --sync 140 120
  [ "$name" = hold-load ] && linux_busy_start
  local cpu_before; cpu_before=$(linux_cpu_ns "$bench_pid")
  local deadline=$((SECONDS + 75 + pulses / 5))
  while [ "$(grep -c '^ButtonRelease ' "$log")" -lt "$pulses" ] && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.5; done
  local cpu_after; cpu_after=$(linux_cpu_ns "$bench_pid")
  local load; load=$(cut -d' ' -f1 /proc/loadavg)
  [ "$name" = hold-load ] && linux_busy_end
  kill "$bench_pid" "$recorder"; wait "$bench_pid" "$recorder" 2>/dev/null
  linux_hold_figures "$log" $((cpu_after - cpu_before)) "$load" >"$linux_bench_out/$name.txt"
}

# The hold's figures from the recorder's log ("ButtonPress|ButtonRelease ... <server ms> <receive
# ms>"), the program's CPU time over the pulses in ns and the load average.
linux_hold_figures() {  # recorder log, CPU ns, load average
  local figures
  figures=$(awk '
    $1 == "ButtonPress" { ps = $7; pr = $8; if (lr != "") printf "gap %.17g\n", $8 - lr }
    $1 == "ButtonRelease" && ps != "" {
      printf "server %.17g\nreceived %.17g\n", $7 - ps, $8 - pr; lr = $8
      if ($7 - ps >= 98 && $7 - ps <= 102) print "within 1"
    }' "$1" |
    bench_stats hold_pulses=server.count hold_min_ms=received.min hold_median_ms=received.median hold_max_ms=received.max \
      hold_server_min_ms=server.min:d hold_server_median_ms=server.median:.1f hold_server_max_ms=server.max:d \
      hold_server_within_2_ms=within.count hold_max_gap_ms=gap.max)
  echo "$figures"
  awk -v cpu="$2" -v n="$(awk '$1 == "hold_pulses" { print $2 }' <<<"$figures")" \
    'BEGIN { printf "hold_cpu_ms_per_pulse %.3f\n", n ? cpu / 1e6 / n : 0 }'
  echo "hold_load_average $3"
}

# One entry for each of the coming minutes; Start pressed with the pointer, so that the raw recorder
# logs the release that starts the timer, and every press of the ticks after it.
linux_ticks_bench() {
  local minutes=${BENCH_TICK_MINUTES:-15} log="$linux_bench_out/ticks-recorder.log"
  "$linux_bench_build/tests/linux/tools/xrecorder" --raw "$log" &
  local recorder=$!
  linux_bench_start
  while sec=$((10#$(date +%S))); [ "$sec" -lt 2 ] || [ "$sec" -gt 20 ]; do sleep 0.5; done
  local now k x y w h
  now=$(date +%s)
  for k in $(seq "$minutes"); do
    a11y_bench set-text "$bench_pid" "$(date -d "@$((now + 60 * k))" +%H:%M)"
    a11y_bench press "$bench_pid" Add
  done
  read -r x y w h < <(a11y_bench extents "$bench_pid" "push button" Start)
  xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) mousedown 1
  sleep 0.2
  xdotool mouseup 1
  "$linux_bench_build/tests/linux/tools/ticker" "$minutes" 60000 >"$linux_bench_out/ticks-timer.log" &
  local ticker=$!
  [ "$(date +%H:%M)" = "$(date -d "@$now" +%H:%M)" ] || echo "ticks: Start came in the next minute; the entries miss" >&2
  sleep 1
  xdotool mousemove --sync 1000 700  # the root window: the presses click nothing
  local deadline=$((SECONDS + minutes * 60 + 30))
  while [ "$(grep -c '^RawButtonPress ' "$log")" -lt $((minutes + 1)) ] && [ "$SECONDS" -lt "$deadline" ]; do sleep 1; done
  kill "$bench_pid" "$recorder"; wait "$bench_pid" "$recorder" 2>/dev/null
  wait "$ticker"
  linux_ticks_figures "$log" "$linux_bench_out/ticks-timer.log" >"$linux_bench_out/ticks.txt"
}
linux_ticks_figures() {  # the raw recorder's log, the bare timer's offsets
  awk '$1 == "RawButtonRelease" && s == "" { s = $8; next } $1 == "RawButtonPress" && s != "" { printf "%.3f\n", $8 - s }' "$1" |
    bench_stats offsets
  # The same from the first tick on: the timer's own steps, without the time that the program took
  # from Start's release to enabling the timer.
  awk '$1 == "RawButtonRelease" && s == "" { s = 1; next } $1 == "RawButtonPress" && s != "" { if (f == "") f = $8; else printf "%.3f\n", $8 - f }' "$1" |
    bench_stats offsets | sed 's/^/steps_/'
  bench_stats offsets <"$2" | sed 's/^/timer_/'
}

linux_startup_bench() {
  local runs=${BENCH_STARTS:-15} i launch="$linux_bench_build/tests/linux/tools/xrecorder"
  local program=(/usr/bin/env LOCPATH="$linux_bench_build/tests/linux/logic/locales" LC_ALL=de_DE.UTF-8)
  : >"$linux_bench_out/startup-runs.txt"
  for i in $(seq "$runs"); do
    "$launch" --launch Morvane "${program[@]}" "$linux_bench_build/morvane" 2>/dev/null | sed 's/^/bridge /'
    "$launch" --launch Morvane "${program[@]}" NO_AT_BRIDGE=1 "$linux_bench_build/morvane" 2>/dev/null | sed 's/^/nobridge /'
  done >>"$linux_bench_out/startup-runs.txt"
  linux_startup_figures "$linux_bench_out/startup-runs.txt" >"$linux_bench_out/startup.txt"
}
linux_startup_figures() {  # runs ("bridge|nobridge <what> <ms>")
  local figures=() w
  for w in bridge nobridge; do
    figures+=("startup_${w}_min_ms=$w.min:.1f" "startup_${w}_median_ms=$w.median:.1f" "startup_${w}_max_ms=$w.max:.1f"
      "startup_${w}_runs=$w.count")
  done
  awk '{ print $1, $3 }' "$1" | bench_stats "${figures[@]}"
}

linux_footprint_bench() {
  linux_bench_start
  sleep 2
  {
    awk '$1 == "VmRSS:" { printf "rss_bytes %d\n", $2 * 1024 } $1 == "RssAnon:" { printf "rss_anon_bytes %d\n", $2 * 1024 }' /proc/"$bench_pid"/status
    awk '$1 == "Private_Clean:" || $1 == "Private_Dirty:" { p += $2 } $1 == "Pss:" { printf "pss_bytes %d\n", $2 * 1024 }
      END { printf "private_bytes %d\n", p * 1024 }' /proc/"$bench_pid"/smaps_rollup
    echo "binary_bytes $(stat -c %s "$linux_bench_build/morvane")"
    echo "libraries $(ldd "$linux_bench_build/morvane" | grep -c '=>')"
    (cd "$root" && cpack --preset linux >"$linux_bench_out/cpack.log" 2>&1) || echo "cpack_failed 1"
    local deb; deb=$(ls -t "$linux_bench_build"/morvane_*.deb 2>/dev/null | head -n 1)
    if [ -n "$deb" ]; then echo "deb_bytes $(stat -c %s "$deb")"; echo "deb_file $(basename "$deb")"; fi
  } >"$linux_bench_out/footprint.txt"
  kill "$bench_pid"; wait "$bench_pid" 2>/dev/null
}

print_linux_table() {
  lv() { local x; x=$(awk -v k="$1" '$1 == k { print $2; exit }' "$linux_bench_out/$2" 2>/dev/null); echo "${x:-n/a}"; }
  mib() { awk -v b="$1" 'BEGIN { if (b == "n/a") print "n/a"; else printf "%.1f MiB", b / 1048576 }'; }
  kib() { awk -v b="$1" 'BEGIN { if (b == "n/a") print "n/a"; else printf "%.1f KiB", b / 1024 }'; }
  {
    echo "| Linux program | Figure | Value |"
    echo "|---|---|---|"
    echo "| Idle, $(lv idle_seconds idle.txt) s, schedule on | CPU time of the program's process | $(lv idle_cpu_ms idle.txt) ms = $(lv idle_cpu_percent idle.txt) % of one core |"
    echo "| Idle | Times scheduled (wake-ups), all threads | $(lv idle_wakeups idle.txt) = $(lv idle_wakeups_per_minute idle.txt) a minute ($(lv idle_ticks_expected idle.txt) ticks due; $(lv idle_active_seconds idle.txt) seconds with any; $(lv idle_threads idle.txt) threads) |"
    echo "| Ticks, $(lv ticks ticks.txt) ticks | Offset of each press from Start + k x 60,000 ms: min / max | $(lv min_ms ticks.txt) / $(lv max_ms ticks.txt) ms |"
    echo "| Ticks | Drift (least-squares slope of the offsets) | $(lv slope_ms_per_tick ticks.txt) ms per tick |"
    echo "| Ticks | Each later tick's offset from the first + k x 60,000 ms (the timer's own steps): min / max | $(lv steps_min_ms ticks.txt) / $(lv steps_max_ms ticks.txt) ms |"
    echo "| Ticks | A bare timerfd program beside it, its wake-ups: min / max; drift | $(lv timer_min_ms ticks.txt) / $(lv timer_max_ms ticks.txt) ms; $(lv timer_slope_ms_per_tick ticks.txt) ms per tick |"
    local f label
    for f in hold hold-load; do
      label="$(lv hold_pulses $f.txt) pulses"; [ $f = hold-load ] && label="$label beside 16 busy loops (load average $(lv hold_load_average $f.txt))"
      echo "| Hold, $label | Press to release at the recorder, by receive time: min / median / max | $(lv hold_min_ms $f.txt) / $(lv hold_median_ms $f.txt) / $(lv hold_max_ms $f.txt) ms |"
      echo "| Hold | The same by the X server's time stamps; holds within 100 ± 2 ms | $(lv hold_server_min_ms $f.txt) / $(lv hold_server_median_ms $f.txt) / $(lv hold_server_max_ms $f.txt) ms; $(lv hold_server_within_2_ms $f.txt) |"
      echo "| Hold | CPU time of the program per pulse | $(lv hold_cpu_ms_per_pulse $f.txt) ms |"
      echo "| Hold | Longest gap from a release to the next press | $(lv hold_max_gap_ms $f.txt) ms |"
    done
    echo "| Start-up, $(lv startup_bridge_runs startup.txt) runs | Fork to window viewable, accessibility bridge on: min / median / max | $(lv startup_bridge_min_ms startup.txt) / $(lv startup_bridge_median_ms startup.txt) / $(lv startup_bridge_max_ms startup.txt) ms |"
    echo "| Start-up | The same with NO_AT_BRIDGE=1 | $(lv startup_nobridge_min_ms startup.txt) / $(lv startup_nobridge_median_ms startup.txt) / $(lv startup_nobridge_max_ms startup.txt) ms |"
    echo "| Footprint | Resident memory (VmRSS) / private memory (Private_Clean + Private_Dirty) / anonymous (RssAnon) after start | $(mib "$(lv rss_bytes footprint.txt)") / $(mib "$(lv private_bytes footprint.txt)") / $(mib "$(lv rss_anon_bytes footprint.txt)") |"
    echo "| Footprint | Shared libraries loaded | $(lv libraries footprint.txt) |"
    echo "| Footprint | Binary (stripped) / .deb | $(kib "$(lv binary_bytes footprint.txt)") / $(kib "$(lv deb_bytes footprint.txt)") |"
    print_wayland_rows
  } >"$linux_bench_out/table.md"
  cat "$linux_bench_out/run.txt" 2>/dev/null
  echo "Tick offsets (ms): $(awk '$1 == "offsets" { print $2 }' "$linux_bench_out/ticks.txt" 2>/dev/null); the bare timer's: $(awk '$1 == "timer_offsets" { print $2 }' "$linux_bench_out/ticks.txt" 2>/dev/null)"
  cat "$linux_bench_out/table.md"
}

run_linux_bench() {
  mkdir -p "$linux_bench_out"
  : >"$linux_bench_out/program.log"
  [ -z "${BENCH_LINUX_BUILD:-}" ] && build_preset linux >/dev/null
  local started=$SECONDS
  (
    trap linux_bench_world_end EXIT
    linux_bench_world
    local background=() part
    for part in idle ticks; do
      linux_bench_part $part || continue
      echo "   $part in the background"
      (
        trap linux_bench_world_end EXIT
        linux_bench_world
        linux_${part}_bench
      ) &
      background+=($!)
    done
    if linux_bench_part wayland; then
      echo "   Wayland desktops in the background"
      (run_wayland_bench) &
      background+=($!)
    fi
    if linux_bench_part hold; then echo "   hold"; linux_hold_bench; fi
    if linux_bench_part startup; then echo "   start-up"; linux_startup_bench; fi
    if linux_bench_part footprint; then echo "   footprint"; linux_footprint_bench; fi
    [ ${#background[@]} -gt 0 ] && wait "${background[@]}"
    # Last, alone: the busy loops would load the ticks and the idle figures too.
    if linux_bench_part hold-load; then echo "   hold beside 16 busy loops"; linux_hold_bench load; fi
  )
  echo "Measured in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s on $(nproc) cores, $(date -u '+%Y-%m-%d')" \
    >"$linux_bench_out/run.txt"
  print_linux_table
}

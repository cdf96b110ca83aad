# The Linux program's benchmarks, sourced by scripts/bench with its arguments. Nothing is asserted:
# the figures are printed.
#
#   idle cost    BENCH_IDLE_SECONDS (600) with the schedule on and one entry that never matches:
#                CPU time and wake-ups of the program's own process, from /proc/<pid>/task/*/schedstat
#   hold         BENCH_PULSES (100) pulses in one scan, press to release at an X recorder window
#   start-up     fork to the window viewable, median of BENCH_STARTS (15), with and without the
#                accessibility bridge
#   footprint    resident and private memory after start, binary and .deb size (cpack --preset linux)
#
# `scripts/bench --linux` runs only these (about 12 minutes) and prints their table; a full
# `scripts/bench` runs them in the background beside the Windows benchmarks. `scripts/bench --linux
# --table` prints the last table again. Results are kept in build/bench-results-linux/ (the Windows
# benchmarks clear build/bench-results/ when they start).

linux_bench_out="$root/build/bench-results-linux"
source "$root/scripts/lib/bench-wayland.sh"  # the same program on headless Wayland desktops
linux_bench_build="$root/build/linux"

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
  [ -n "${bench_pid:-}" ] && kill "$bench_pid" 2>/dev/null
  [ -n "${bench_bus_pid:-}" ] && kill "$bench_bus_pid" 2>/dev/null
  stop_display
}

a11y_bench() { /usr/bin/python3 "$root/tests/linux/tools/a11y.py" "$@"; }

# One line per thread of the process: "<tid> <CPU ns> <times scheduled>" (schedstat).
linux_schedstat() {  # pid
  local t a b c
  for t in /proc/"$1"/task/*; do
    read -r a b c <"$t/schedstat" 2>/dev/null && echo "${t##*/} $a $c"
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

linux_hold_bench() {
  local pulses=${BENCH_PULSES:-100} log="$linux_bench_out/hold-recorder.log"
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
  local deadline=$((SECONDS + 75 + pulses / 5))
  while [ "$(grep -c '^ButtonRelease ' "$log")" -lt "$pulses" ] && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.5; done
  kill "$bench_pid" "$recorder"; wait "$bench_pid" "$recorder" 2>/dev/null
  awk '
    $1 == "ButtonPress" { ps = $7; pr = $8; if (lr != "") gaps[++g] = $8 - lr }
    $1 == "ButtonRelease" && ps != "" { server[++n] = $7 - ps; received[n] = $8 - pr; lr = $8 }
    function sortit(a, k,   i, j, t) { for (i = 2; i <= k; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t } }
    function median(a, k) { return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2 }
    END {
      sortit(server, n); sortit(received, n); sortit(gaps, g)
      printf "hold_pulses %d\n", n
      printf "hold_min_ms %.3f\nhold_median_ms %.3f\nhold_max_ms %.3f\n", received[1], median(received, n), received[n]
      printf "hold_server_min_ms %d\nhold_server_median_ms %d\nhold_server_max_ms %d\n", server[1], median(server, n), server[n]
      printf "hold_max_gap_ms %.3f\n", gaps[g]
    }' "$log" >"$linux_bench_out/hold.txt"
}

linux_startup_bench() {
  local runs=${BENCH_STARTS:-15} i launch="$linux_bench_build/tests/linux/tools/xrecorder"
  local program=(/usr/bin/env LOCPATH="$linux_bench_build/tests/linux/logic/locales" LC_ALL=de_DE.UTF-8)
  : >"$linux_bench_out/startup-runs.txt"
  for i in $(seq "$runs"); do
    "$launch" --launch Morvane "${program[@]}" "$linux_bench_build/morvane" 2>/dev/null | sed 's/^/bridge /'
    "$launch" --launch Morvane "${program[@]}" NO_AT_BRIDGE=1 "$linux_bench_build/morvane" 2>/dev/null | sed 's/^/nobridge /'
  done >>"$linux_bench_out/startup-runs.txt"
  local who
  for who in bridge nobridge; do
    awk -v w="$who" '$1 == w { print $3 }' "$linux_bench_out/startup-runs.txt" | sort -n |
      awk -v w="$who" '{ a[NR] = $1 } END { printf "startup_%s_min_ms %.1f\nstartup_%s_median_ms %.1f\nstartup_%s_max_ms %.1f\nstartup_%s_runs %d\n", w, a[1], w, (a[int((NR + 1) / 2)] + a[int(NR / 2) + 1]) / 2, w, a[NR], w, NR }'
  done >"$linux_bench_out/startup.txt"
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
    echo "| Hold, $(lv hold_pulses hold.txt) pulses | Press to release at the recorder, by receive time: min / median / max | $(lv hold_min_ms hold.txt) / $(lv hold_median_ms hold.txt) / $(lv hold_max_ms hold.txt) ms |"
    echo "| Hold | The same by the X server's time stamps | $(lv hold_server_min_ms hold.txt) / $(lv hold_server_median_ms hold.txt) / $(lv hold_server_max_ms hold.txt) ms |"
    echo "| Hold | Longest gap from a release to the next press | $(lv hold_max_gap_ms hold.txt) ms |"
    echo "| Start-up, $(lv startup_bridge_runs startup.txt) runs | Fork to window viewable, accessibility bridge on: min / median / max | $(lv startup_bridge_min_ms startup.txt) / $(lv startup_bridge_median_ms startup.txt) / $(lv startup_bridge_max_ms startup.txt) ms |"
    echo "| Start-up | The same with NO_AT_BRIDGE=1 | $(lv startup_nobridge_min_ms startup.txt) / $(lv startup_nobridge_median_ms startup.txt) / $(lv startup_nobridge_max_ms startup.txt) ms |"
    echo "| Footprint | Resident memory (VmRSS) / private memory (Private_Clean + Private_Dirty) / anonymous (RssAnon) after start | $(mib "$(lv rss_bytes footprint.txt)") / $(mib "$(lv private_bytes footprint.txt)") / $(mib "$(lv rss_anon_bytes footprint.txt)") |"
    echo "| Footprint | Binary (stripped) / shared libraries loaded / .deb | $(kib "$(lv binary_bytes footprint.txt)") / $(lv libraries footprint.txt) / $(kib "$(lv deb_bytes footprint.txt)") |"
    print_wayland_rows
  } >"$linux_bench_out/table.md"
  cat "$linux_bench_out/run.txt" 2>/dev/null
  cat "$linux_bench_out/table.md"
}

run_linux_bench() {
  mkdir -p "$linux_bench_out"
  : >"$linux_bench_out/program.log"
  build_preset linux >/dev/null
  local started=$SECONDS
  (
    trap linux_bench_world_end EXIT
    linux_bench_world
    echo "   idle (${BENCH_IDLE_SECONDS:-600} s) in the background"
    (
      trap linux_bench_world_end EXIT
      linux_bench_world
      linux_idle_bench
    ) &
    local idle=$!
    (run_wayland_bench) &
    local wayland=$!
    echo "   hold"; linux_hold_bench
    echo "   start-up"; linux_startup_bench
    echo "   footprint"; linux_footprint_bench
    wait "$idle" "$wayland"
  )
  echo "Measured in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s on $(nproc) cores, $(date -u '+%Y-%m-%d')" \
    >"$linux_bench_out/run.txt"
  print_linux_table
}

if [ "${1:-}" = --linux ]; then
  if [ "${2:-}" = --table ]; then print_linux_table; exit 0; fi
  ensure_packages
  run_linux_bench
  exit 0
fi
# A full run: the Linux figures are measured in the background, beside the Windows ones.
if [ "${1:-}" != --table ]; then
  ensure_packages
  mkdir -p "$linux_bench_out"
  echo "== the Linux program's benchmarks in the background: $linux_bench_out/table.md when done"
  (run_linux_bench >"$linux_bench_out/job.log" 2>&1) &
fi

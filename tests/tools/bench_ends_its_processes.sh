#!/usr/bin/env bash
# scripts/bench, ended by a signal in the middle of its benchmarks or at its own end, leaves none of
# its processes running: the programs, Xvfb and openbox, wineservers, session buses, the Wayland
# desktops and their portals, the samplers. Runs scripts/bench with short settings, so that a whole
# run takes minutes; TERM and INT go to scripts/bench alone (as a parent or a CI time limit would)
# once the programs of every part named below run, and it gets two minutes to end.
#   tests/tools/bench_ends_its_processes.sh [TERM|INT|end [linux]]    (default: TERM)
# Without "linux": the whole scripts/bench (the Windows benchmarks under Wine and the Linux ones
# beside them); signalled once morvane.exe, its wineserver, the Linux program and every Wayland
# desktop with a portal run. With "linux": scripts/bench --linux, signalled once the Linux program
# and the Wayland desktops run. "end": the run goes to its end (about 10 minutes whole, 3 with "linux"), which must
# come with status 0 and the table. The busy loops of the hold beside a loaded machine are left
# out, for the machine's other users. Run by hand; scripts/bench builds its presets first when not
# built. Exit status 0: it ended and none is left.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/tools/ends_check.sh"
signal=${1:-TERM}
mode=${2:-}

short=(BENCH_IDLE_SECONDS=5 BENCH_TICK_MINUTES=1 BENCH_SOAK_MINUTES=1 BENCH_PULSES=5 BENCH_STARTS=2
  BENCH_WAYLAND_PULSES=3 BENCH_LINUX_PARTS="idle ticks wayland hold startup footprint")
# The Wayland desktops and the portal (comm names are cut at 15 characters).
desktops=(mutter gnome-shell kwin_wayland xdg-desktop-por)
if [ "$mode" = linux ]; then
  command=("$root/scripts/bench" --linux); running=(morvane "${desktops[@]}"); table='^| Linux program |'
else
  command=("$root/scripts/bench"); running=(morvane.exe wineserver64 morvane "${desktops[@]}"); table='^| Benchmark |'
fi
start_checked env "${short[@]}" "${command[@]}"
status=0
if [ "$signal" = end ]; then
  echo "waiting for ${command[*]} to end"
  # Only a guard: the run takes minutes, a loaded machine's build before it more.
  checked_ends_within 3600 || status=1
  if [ "$status" -eq 0 ]; then
    echo "scripts/bench ended with status $checked_status"
    [ "$checked_status" -eq 0 ] || { echo "FAILED: not status 0; its last lines:"; tail -n 20 "$checked_log"; status=1; }
    grep -q "$table" "$checked_log" || { echo "FAILED: no table printed"; status=1; }
  fi
else
  # Up to 30 minutes for the builds and the start of every part on a loaded machine.
  if ! wait_for 1800 running_in_namespace "${running[@]}"; then
    echo "FAILED: not all of ${running[*]} ran; running: $(in_namespace | awk '{ print $1 }' | while read -r p; do cat "/proc/$p/comm"; done 2>/dev/null | sort -u | tr '\n' ' ')"
    tail -n 20 "$checked_log"
    status=1
  fi
  echo "${running[*]} are running; SIG$signal to ${command[*]}"
  signal_checked "$signal"
  if checked_ends_within 120; then
    echo "scripts/bench ended with status $checked_status; its last line: $(tail -n 1 "$checked_log")"
  else
    status=1
  fi
fi
nothing_left || status=1
exit "$status"

# Shared by the out-of-process reliability tests. Sourced, not run.
#
# Each test has an X display (Xvfb with openbox), a copy of the prepared Wine prefix and a
# wineserver of its own, all ended by the EXIT trap however the test ends. The programs run with
# LC_ALL=de_DE.UTF-8 (HH:mm:ss with a leading zero, so an entry HH:MM fires in its minute); the shell
# and its tools keep their own locale.
#
# Environment: MORVANE_BUILD, the mingw build folder (default build/mingw), holding morvane.exe,
# tests/e2e/e2e_recorder.exe and tests/reliability/reliability_probe.exe; RELIABILITY_NAME, the
# test's name (default: the script's), which names its Wine prefix and its output folder.

set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${MORVANE_BUILD:-$root/build/mingw}" 2>/dev/null && pwd) || { echo "error: no build folder ${MORVANE_BUILD:-$root/build/mingw}" >&2; exit 1; }
exe="$build/morvane.exe"
recorder_exe="$build/tests/e2e/e2e_recorder.exe"
probe_exe="$build/tests/reliability/reliability_probe.exe"
test_name=${RELIABILITY_NAME:-$(basename "$0" .sh)}
out="$build/tests/reliability/$test_name"
source "$root/scripts/lib/common.sh"

W=(env LC_ALL=de_DE.UTF-8 wine)  # env execs Wine, so $! is the program's own Linux process id
failures=0
linux_pids=()  # of every program started, in order
exit_code=""

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
check_eq() {  # what expected actual
  if [ "$2" == "$3" ]; then pass "$1 = $3"; else fail "$1: expected '$2', got '$3'"; fi
}
check_range() {  # what low high actual (integers, inclusive)
  if [ "$4" -ge "$2" ] && [ "$4" -le "$3" ]; then pass "$1 = $4 (within $2..$3)"
  else fail "$1 = $4, expected within $2..$3"; fi
}
finish() {
  if [ "$failures" -eq 0 ]; then echo "PASSED: $test_name"; exit 0; fi
  echo "FAILED: $test_name ($failures failed checks)"
  exit 1
}

cleanup() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1
  local pid
  for pid in "${linux_pids[@]}" ${recorder_pid:-}; do wait "$pid" 2>/dev/null; done
  stop_display
  [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && rm -rf "$WINEPREFIX"
  return 0
}

begin_test() {
  for f in "$exe" "$recorder_exe" "$probe_exe"; do [ -f "$f" ] || die "$f is missing: build morvane, e2e_recorder and reliability_probe"; done
  trap cleanup EXIT
  rm -rf "$out"; mkdir -p "$out"
  # Unique per run: every build folder registers these tests under the same names.
  use_wine_prefix "rel-$test_name-$$"
  wine_env
  start_display
  echo "display $DISPLAY, prefix $WINEPREFIX"
  # The wineserver starts here, detached from the test's output: one started by a later `wine`
  # inside $(...) would keep that pipe open.
  wineserver -p >/dev/null 2>&1 </dev/null
  probe wait 0 1 >/dev/null
}

probe() { "${W[@]}" "$probe_exe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }

# Starts one more instance and waits for its main window; sets pid (its Windows process id, as the
# probe names instances) and linux_pid.
start_instance() {
  local log="$out/program-$((${#linux_pids[@]} + 1)).log"
  local before; before=$(probe wait 0 0)
  "${W[@]}" "$exe" >"$log" 2>&1 </dev/null &
  linux_pid=$!
  linux_pids+=("$linux_pid")
  local running=0 p
  for p in "${linux_pids[@]}"; do kill -0 "$p" 2>/dev/null && running=$((running + 1)); done
  local listed; listed=$(probe wait "$running" 30) || die "no main window of instance ${#linux_pids[@]} (see $log)"
  pid=""
  local known k
  for p in $(sed -n 's/^pid=//p' <<<"$listed"); do
    known=0
    for k in $(sed -n 's/^pid=//p' <<<"$before"); do [ "$k" == "$p" ] && known=1; done
    [ "$known" -eq 0 ] && pid=$p
  done
  [ -n "$pid" ] || die "the new instance has no process id of its own"
}

# Waits up to $2 seconds for the program with Linux process id $1 to end; sets exit_code to its exit
# code, or to "running". (Not for $(...): a subshell can't wait for the test's own child.)
wait_end() {
  local i
  for i in $(seq $(($2 * 10))); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$1" 2>/dev/null; then exit_code=running; return; fi
  wait "$1"
  exit_code=$?
}

# The recorder window logs every button message: "<ms> <Unix ms> <message> <x> <y>". The pointer is
# put over its client area, away from the program's window.
start_recorder() {  # log file
  recorder_log=$1
  "${W[@]}" "$recorder_exe" "Z:$recorder_log" 40 40 240 160 >"$out/recorder.out" 2>&1 </dev/null &
  recorder_pid=$!
  local i id=""
  for i in $(seq 200); do grep -q '^ready' "$recorder_log" 2>/dev/null && break; sleep 0.05; done
  grep -q '^ready' "$recorder_log" 2>/dev/null || die "the recorder did not start"
  for i in $(seq 100); do
    id=$(xdotool search --name '^e2e recorder$' 2>/dev/null | head -n 1)
    [ -n "$id" ] && break
    sleep 0.05
  done
  [ -n "$id" ] || die "the recorder's window is not on the display"
  xdotool mousemove --sync --window "$id" 100 60
}

presses() { grep -c ' WM_LBUTTONDOWN ' "$recorder_log"; }
releases() { grep -c ' WM_LBUTTONUP ' "$recorder_log"; }
button_messages() { awk '$3 ~ /^WM_/ {printf "%s%s", sep, $3; sep=" "}' "$recorder_log"; }

# Waits until at least $1 releases are logged or the Unix time in ms passes $2.
wait_releases() {
  while [ "$(releases)" -lt "$1" ] && [ "$(date +%s%3N)" -lt "$2" ]; do sleep 0.25; done
}

# Waits until the current second of the minute lies within $1..$2, so that what follows and the
# ticks one or more minutes later stay clear of minute boundaries.
wait_for_second() {
  while sec=$((10#$(date +%S))); [ "$sec" -lt "$1" ] || [ "$sec" -gt "$2" ]; do sleep 0.5; done
}

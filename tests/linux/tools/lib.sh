# Shared by the Linux program's end-to-end tests and benchmarks. Sourced, not run.
#
# Each test has an X display of its own (Xvfb with openbox) and a private D-Bus session bus, on which
# the accessibility bus starts when the program asks for it; everything started is ended by the
# EXIT trap however the test ends. The program runs with LC_ALL=de_DE.UTF-8 (or the locale that
# program_locale names), compiled into the build folder by the logic tests and found through LOCPATH
# (HH:MM:SS with a leading zero, so an entry HH:MM fires in its minute).
#
# Environment (set by the suite's CMakeLists.txt): MORVANE_BUILD, the linux build folder (default
# build/linux); MORVANE_TEST, the test's name (default: the script's), which names its output folder
# build/linux/tests/linux/<suite>/<name>.

set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
build=$(cd "${MORVANE_BUILD:-$root/build/linux}" 2>/dev/null && pwd) || { echo "error: no build folder ${MORVANE_BUILD:-$root/build/linux}" >&2; exit 1; }
exe="$build/morvane"
xrecorder="$build/tests/linux/tools/xrecorder"
a11y_py="$root/tests/linux/tools/a11y.py"
locales="$build/tests/linux/logic/locales"
test_name=${MORVANE_TEST:-$(basename "$0" .sh)}
out="$build/tests/linux/$(basename "$(cd "$(dirname "$0")" && pwd)")/$test_name"
source "$root/scripts/lib/common.sh"
source "$root/tests/tools/checks.sh"

xvfb_options=()  # set before begin_test: options of the test's X server
program_locale=de_DE.UTF-8  # LC_ALL of the program
program_pids=()  # of every instance started, in order
recorder_pids=()
dbus_pid=""
exit_code=""

# --- results -------------------------------------------------------------------------------------

diagnose() {
  local p
  echo "--- at the end:"
  for p in "${program_pids[@]}"; do echo "  program $p $(alive "$p")"; done
  xwininfo -root -tree 2>&1 | grep -E '^ {5,}0x' | grep -v 'has no name' | sed 's/^ */  /' | head -20
  for p in "${program_pids[@]}"; do kill -0 "$p" 2>/dev/null && a11y dump "$p" | sed 's/^/  /'; done
}

# --- display, session bus ------------------------------------------------------------------------

cleanup() {
  local pid
  for pid in "${program_pids[@]}" "${recorder_pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${program_pids[@]}" "${recorder_pids[@]}"; do wait "$pid" 2>/dev/null; done
  [ -n "$dbus_pid" ] && kill "$dbus_pid" 2>/dev/null
  stop_display
  return 0
}

# A private session bus: the program's accessibility bridge finds the accessibility bus through it
# (the bus launcher is started on demand and ends with this bus).
start_session_bus() {
  local address_file; address_file=$(mktemp)
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$address_file" >/dev/null 2>&1 &
  dbus_pid=$!
  local i
  for i in $(seq 100); do [ -s "$address_file" ] && break; sleep 0.05; done
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address_file")
  rm -f "$address_file"
  [ -n "$DBUS_SESSION_BUS_ADDRESS" ] || die "the session bus did not start"
  export DBUS_SESSION_BUS_ADDRESS
}

begin_test() {
  local f
  for f in "$exe" "$xrecorder" "$locales/$program_locale/LC_TIME"; do [ -e "$f" ] || die "$f is missing: build the linux preset"; done
  trap cleanup EXIT
  rm -rf "$out"; mkdir -p "$out"
  start_display "${xvfb_options[@]}"
  # The X server stamps each event when it handles it: behind the machine's other jobs it would
  # handle a press late and stamp the hold shorter than the program held it. Root may raise it.
  renice -n -10 -p "$xvfb_pid" >/dev/null 2>&1 || true
  start_session_bus
  echo "display $DISPLAY (Xvfb $xvfb_pid, openbox $openbox_pid), session bus $dbus_pid"
}

a11y() { /usr/bin/python3 "$a11y_py" "$@"; }

# --- the program ---------------------------------------------------------------------------------

# Starts one more instance and waits for its window on the display and on the accessibility bus;
# sets pid and window (its X window id).
start_instance() {
  local log="$out/program-$((${#program_pids[@]} + 1)).log"
  # On the X display: the XTest path, even when the tests run inside a Wayland session.
  env -u WAYLAND_DISPLAY LOCPATH="$locales" LC_ALL="$program_locale" "$exe" >"$log" 2>&1 </dev/null &
  pid=$!
  program_pids+=("$pid")
  window=""
  local i
  for i in $(seq 100); do
    window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Morvane$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || die "no window of instance ${#program_pids[@]} (see $log)"
  a11y wait "$pid" 10 || die "instance ${#program_pids[@]} is not on the accessibility bus"
}

now_ms() { date +%s%3N; }

# --- what the program shows, through the accessibility bus ---------------------------------------

# "x y w h" on the screen of the first accessible with this role and name (e.g. "push button" Add).
extents_of() { a11y extents "$pid" "$1" "${2:-}"; }

# Puts the pointer on the middle of a control, found through the accessibility bus.
point_at() {  # role [name]
  local x y w h
  read -r x y w h < <(extents_of "$@") || die "no $1 ${2:-} on the accessibility bus"
  xdotool mousemove --sync $((x + w / 2)) $((y + h / 2))
}
click_control() {  # role [name]
  point_at "$@"
  xdotool click 1
  sleep 0.3
}
click_button() { click_control "push button" "$1"; }

# Replaces the edit box's text as a user does: a click into it, End, Shift+Home, then typing.
type_into_edit() {  # text
  click_control text
  xdotool key End shift+Home
  xdotool type --delay 30 "$1"
  sleep 0.2
}

add_entry() { type_into_edit "$1"; click_button Add; }

entries() { a11y items "$pid" | paste -sd ' '; }
# 1 when the push button is enabled (sensitive), 0 when not.
enabled() { a11y dump "$pid" | awk -v n="$1" '$2 == "push_button" && $3 == "name=" n {print ($4 ~ /sensitive/) ? 1 : 0; exit}'; }

# check_state <what> <expected> <command...>: asks until the command prints the expected value, for
# up to 5 s (the program may still be handling the input), then checks it.
check_state() {
  local what=$1 expected=$2 actual="" i
  shift 2
  for i in $(seq 20); do
    actual=$("$@")
    [ "$actual" == "$expected" ] && break
    sleep 0.25
  done
  check_eq "$what" "$expected" "$actual"
}

# --- the recorders -------------------------------------------------------------------------------

# The recorder window ("Recorder" at 40, 40, 240 x 160, away from the program's window) logs the
# button events it receives: "<ButtonPress|ButtonRelease> <button> <x> <y> <root x> <root y>
# <server ms> <receive ms> <Unix ms>". The pointer is put over it.
start_recorder() {  # log file
  recorder_log=$1
  "$xrecorder" "$recorder_log" >"$out/recorder.out" 2>&1 </dev/null &
  recorder_pids+=($!)
  wait_ready "$recorder_log"
  # Until the window manager has framed it (its title bar moves the client area down), a press may
  # not reach it.
  local id="" y=0 deadline=$(($(now_ms) + 30000))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    id=$(xdotool search --onlyvisible --name '^Recorder$' 2>/dev/null | head -n 1)
    [ -n "$id" ] && y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
    [ "${y:-0}" -gt 40 ] && break
    sleep 0.05
  done
  [ "${y:-0}" -gt 40 ] || die "the recorder's window was not framed"
  sleep 0.3
  point_at_recorder
}
point_at_recorder() { xdotool mousemove --sync 140 120; }

# Every button event of the display, whichever window it reaches: "<RawButtonPress|RawButtonRelease>
# <button> -1 -1 <pointer x> <pointer y> <server ms> <receive ms> <Unix ms>".
start_raw_recorder() {  # log file
  raw_log=$1
  "$xrecorder" --raw "$raw_log" >"$out/raw-recorder.out" 2>&1 </dev/null &
  recorder_pids+=($!)
  wait_ready "$raw_log"
}

# A deadline in time, not in turns: on a loaded machine each turn takes longer.
wait_ready() {
  local deadline=$(($(now_ms) + 30000))
  while [ "$(now_ms)" -lt "$deadline" ]; do grep -q '^ready' "$1" 2>/dev/null && return 0; sleep 0.05; done
  die "no recorder started for $1 within 30 s"
}

count_of() { grep -c "^$1 " "$2"; }  # event log
events_of() { awk '$1 != "ready" {printf "%s%s", sep, $1; sep=" "}' "$1"; }

# Waits until the log holds at least $2 events $1 or the Unix time in ms passes $4.
wait_events() {  # event count log deadline
  while [ "$(count_of "$1" "$3")" -lt "$2" ] && [ "$(now_ms)" -lt "$4" ]; do sleep 0.1; done
}

# A recorder under the pointer, and one more instance with five equal entries of the next minute,
# started: returns once the tick's first press has reached the recorder (or 70 s have passed). Sets
# log, the recorder's log.
start_scan_of_five() {
  log="$out/clicks.log"
  start_recorder "$log"
  start_instance
  wait_for_second 2 40
  local due i deadline
  due=$(date -d "@$(($(date +%s) + 60))" +%H:%M)
  for i in 1 2 3 4 5; do add_entry "$due"; done
  check_state "entries" "$due $due $due $due $due" entries
  click_button Start
  point_at_recorder
  check_state "Stop enabled after Start" 1 enabled Stop
  deadline=$(($(now_ms) + 70000))
  while [ "$(count_of ButtonPress "$log")" -lt 1 ] && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.02; done
}
# After the program has ended, its last requests may still wait in the X server's queue, and the
# recorder's log may not hold their events yet: waits up to 10 s for the five releases.
wait_five_releases() { wait_events ButtonRelease 5 "$1" $(($(now_ms) + 10000)); }
five_pulses() { printf 'ButtonPress ButtonRelease %.0s' 1 2 3 4 5 | sed 's/ $//'; }
last_release_ms() { awk '$1 == "ButtonRelease" {t = $9} END {print t}' "$1"; }  # Unix ms, from a recorder's log

# Asks a window to close as the window manager's close box does.
close_window() { "$xrecorder" --close "$1"; }

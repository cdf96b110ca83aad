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
# shellcheck shell=bash

source "$(dirname "${BASH_SOURCE[0]}")/../../tools/common.sh"
use_build_folder build/linux
source "$root/tests/linux/tools/program.sh"
xrecorder="$build/tests/linux/tools/xrecorder"
out="$build/tests/linux/$suite/$test_name"

xvfb_options=()  # set before begin_test: options of the test's X server
program_locale=de_DE.UTF-8  # LC_ALL of the program
declare -a program_env  # more variables of the program, as NAME=VALUE (a test may set them first)
recorder_pids=()

# --- results -------------------------------------------------------------------------------------

diagnose() {
  report_programs "${program_pids[@]}"
  report_windows
  report_accessibles
}

# --- display, session bus ------------------------------------------------------------------------

cleanup() {
  local pid
  end_processes "${program_pids[@]}" "${recorder_pids[@]}"
  for pid in "${program_pids[@]}" "${recorder_pids[@]}"; do wait "$pid" 2>/dev/null; done
  end_processes $dbus_pid
  stop_display
  [ -n "${own_runtime_dir:-}" ] && rm -rf "$own_runtime_dir"
  return 0
}

begin_test() {
  begin_output "build the linux preset" "$exe" "$xrecorder" "$locales/$program_locale/LC_TIME"
  # A runtime folder of the test's own (without one, GLib's is the shared ~/.cache): the program's
  # accessibility bridge names its socket there by its process id, which a program of another
  # test, in a process-id namespace of its own, may have too, and a client then reached the other
  # test's program.
  own_runtime_dir=$(mktemp -d)
  export XDG_RUNTIME_DIR=$own_runtime_dir
  start_display "${xvfb_options[@]}"
  # The X server stamps each event when it handles it: behind the machine's other jobs it would
  # handle a press late and stamp the hold shorter than the program held it. Root may raise it.
  renice -n -10 -p "$xvfb_pid" >/dev/null 2>&1 || true
  start_session_bus
  echo "display $DISPLAY (Xvfb $xvfb_pid, openbox $openbox_pid), session bus $dbus_pid"
}

# --- the program ---------------------------------------------------------------------------------

# Starts one more instance and waits for its window on the display and on the accessibility bus;
# sets pid and window (its X window id).
start_instance() {
  local log="$out/program-$((${#program_pids[@]} + 1)).log"
  # On the X display: the XTest path, even when the tests run inside a Wayland session; a test may
  # give the program more variables (program_env).
  env -u WAYLAND_DISPLAY LOCPATH="$locales" LC_ALL="$program_locale" "${program_env[@]}" "$exe" >"$log" 2>&1 </dev/null &
  pid=$!
  program_pids+=("$pid")
  window=$(window_of "$pid" 15) || die "no window of instance ${#program_pids[@]} (see $log)"
  a11y wait "$pid" 10 || die "instance ${#program_pids[@]} is not on the accessibility bus"
}

# The X window of the program with this process id, once it is shown; fails after $2 seconds.
window_of() {  # pid seconds
  local window deadline=$(($(now_ms) + $2 * 1000))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    window=$(xdotool search --all --onlyvisible --pid "$1" --name '^Morvane$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && { echo "$window"; return 0; }
    sleep 0.1
  done
  return 1
}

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

# --- the recorders -------------------------------------------------------------------------------

# The recorder window ("Recorder" at 40, 40, 240 x 160, away from the program's window) logs the
# button events it receives: "<ButtonPress|ButtonRelease> <button> <x> <y> <root x> <root y>
# <server ms> <receive ms> <Unix ms>". The pointer is put over it.
start_recorder() {  # log file
  recorder_log=$1
  "$xrecorder" "$recorder_log" >"$out/recorder.out" 2>&1 </dev/null &
  recorder_pids+=($!)
  wait_ready "$recorder_log" "$out/recorder.out"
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

# A deadline in time, not in turns: on a loaded machine each turn takes longer. One that does not
# get ready is shown as it stands, with the display and its window manager.
wait_ready() {  # log, the recorder's output file
  local deadline=$(($(now_ms) + 30000))
  while [ "$(now_ms)" -lt "$deadline" ]; do grep -q '^ready' "$1" 2>/dev/null && return 0; sleep 0.05; done
  local recorder=${recorder_pids[${#recorder_pids[@]} - 1]}
  echo "--- the recorder $recorder $(process_state "$recorder"), its output: $(cat "$2" 2>/dev/null)"
  echo "--- openbox $openbox_pid $(process_state "$openbox_pid"), Xvfb $xvfb_pid $(process_state "$xvfb_pid")"
  echo "--- the display's window manager: $(timeout 10 xprop -root _NET_SUPPORTING_WM_CHECK 2>&1)"
  echo "--- its windows:"; timeout 10 xwininfo -root -tree 2>&1 | grep -E '^ {5,}0x' | grep -v ' 1x1+' | head -20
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
  local due deadline
  due=$(date -d "@$(($(date +%s) + 60))" +%H:%M)
  for _ in 1 2 3 4 5; do add_entry "$due"; done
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

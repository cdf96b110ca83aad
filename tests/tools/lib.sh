# Shared by the out-of-process test scripts of tests/e2e and tests/reliability. Sourced, not run.
#
# Each test has an X display (Xvfb with openbox), a copy of the prepared Wine prefix and a
# wineserver of its own, all ended by the EXIT trap however the test ends. The programs run with
# LC_ALL=de_DE.UTF-8 (HH:mm:ss with a leading zero, so an entry HH:MM fires in its minute); the shell
# and its tools keep their own locale.
#
# Environment (set by the suites' CMakeLists.txt): MORVANE_BUILD, the mingw build folder (default
# build/mingw), holding morvane.exe, tests/tools/recorder.exe, tests/tools/probe.exe and the host
# tool tests/tools/describe_form; MORVANE_TEST, the test's name (default: the script's), which names
# its Wine prefix and its output folder, build/tests/<suite>/<name>.

# shellcheck shell=bash

# shellcheck source=tests/tools/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
use_build_folder build/mingw
exe="$build/morvane.exe"
recorder_exe="$build/tests/tools/recorder.exe"
probe_exe="$build/tests/tools/probe.exe"
describe_form_tool="$build/tests/tools/describe_form"  # a tool of this machine, not under Wine
out="$build/tests/$suite/$test_name"

W=(env LC_ALL=de_DE.UTF-8 wine)  # env execs Wine, so $! is the program's own Linux process id
linux_pids=()  # of every program started, in order
recorder_pid=""

# --- results -------------------------------------------------------------------------------------

# What was there when a check failed: the processes and the named windows on the display.
diagnose() {
  report_programs "${linux_pids[@]}"
  echo "  Xvfb $(alive "${xvfb_pid:-}"), openbox $(alive "${openbox_pid:-}")"
  report_windows
}

# --- display, prefix, wineserver -----------------------------------------------------------------

cleanup() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1
  local pid
  for pid in "${linux_pids[@]}" $recorder_pid; do wait "$pid" 2>/dev/null; done
  stop_display
  [ -n "${WINEPREFIX:-}" ] && remove_wine_prefix "$WINEPREFIX"
  return 0
}

begin_test() {
  begin_output "build morvane, recorder and probe" "$exe" "$recorder_exe" "$probe_exe"
  # Unique per run: every build folder registers these tests under the same names.
  use_wine_prefix "test-$test_name-$$"
  wine_env
  start_display
  echo "display $DISPLAY (Xvfb $xvfb_pid, openbox $openbox_pid), prefix $WINEPREFIX"
  start_wine_session
}

# The wineserver starts here, detached from the test's output: one started by a later `wine`
# inside $(...) would keep that pipe open. So does every service of the session (the desktop, the
# service manager), which keeps the standard streams of the process that started it: that process's
# go to /dev/null.
start_wine_session() {
  wineserver -p >/dev/null 2>&1 </dev/null
  run_wine "$probe_exe" instances 0 0 >/dev/null 2>&1 </dev/null
}

# Ends the prefix's session, its wineserver and services, and starts a new one: for settings that
# a session reads once.
restart_wine_session() {
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  start_wine_session
}

run_wine() { "${W[@]}" "$@"; }
probe() { run_wine "$probe_exe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }

# --- the program ---------------------------------------------------------------------------------

# Starts one more instance and waits for its main window; sets pid (its Windows process id, as the
# probe names instances) and linux_pid.
start_instance() {
  local log="$out/program-$((${#linux_pids[@]} + 1)).log"
  local before; before=$(probe instances 0 0)
  # Started directly, not through a shell function (whose $! would be a bash subshell): env and
  # wine exec one another, so $! ends up as the program's own Linux process.
  "${W[@]}" "$exe" >"$log" 2>&1 </dev/null &
  linux_pid=$!
  linux_pids+=("$linux_pid")
  local running=0 p
  for p in "${linux_pids[@]}"; do kill -0 "$p" 2>/dev/null && running=$((running + 1)); done
  local listed; listed=$(probe instances "$running" 30) || die "no main window of instance ${#linux_pids[@]} (see $log)"
  pid=""
  local known k
  for p in $(sed -n 's/^pid=//p' <<<"$listed"); do
    known=0
    for k in $(sed -n 's/^pid=//p' <<<"$before"); do [ "$k" == "$p" ] && known=1; done
    [ "$known" -eq 0 ] && pid=$p
  done
  [ -n "$pid" ] || die "the new instance has no process id of its own"
  # Its window is shown, so Wine has long since exec'd the program in that process.
  [ "$(linux_command_line "$linux_pid")" == "$exe" ] \
    || die "Linux process $linux_pid is not the program: $(linux_command_line "$linux_pid")"
}

# The command line of a Linux process, its arguments separated by blanks.
linux_command_line() { tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null | sed 's/ *$//'; }

# --- the recorder --------------------------------------------------------------------------------

# The recorder window (titled "Recorder", at 40, 40, 240 x 160) logs every button message:
# "<ms> <Unix ms> <message> <x> <y> ...". The pointer is put over its client area, away from the
# program's window.
start_recorder() {  # log file
  recorder_log=$1
  "${W[@]}" "$recorder_exe" "Z:$recorder_log" >"$out/recorder.out" 2>&1 </dev/null &
  recorder_pid=$!
  for _ in $(seq 200); do grep -q '^ready' "$recorder_log" 2>/dev/null && break; sleep 0.05; done
  grep -q '^ready' "$recorder_log" 2>/dev/null || die "the recorder did not start"
  point_at_recorder
}

# Puts the pointer at 100, 60 in the recorder's client area (Wine's X window for it).
point_at_recorder() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --name '^Recorder$' 2>/dev/null | head -n 1)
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

# --- the probe's view of the main window ---------------------------------------------------------

# Saves the probe's view of the window to $out/state.txt.
take_state() { probe dump >"$out/state.txt"; }

# state_field <first word> <field=value that picks the line, or ""> <field>: from $out/state.txt.
state_field() {
  awk -v kind="$1" -v pick="$2" -v key="$3" '
    $1 == kind {
      line = $0
      text = ""; at = index(line, " text=")
      if (at) { text = substr(line, at + 6); line = substr(line, 1, at - 1) }
      n = split(line, f, " ")
      if (pick != "" && pick != ("text=" text)) {
        found = 0
        for (i = 2; i <= n; i++) if (f[i] == pick) found = 1
        if (!found) next
      }
      if (key == "text") { print text; exit }
      for (i = 2; i <= n; i++) { split(f[i], kv, "="); if (kv[1] == key) { print kv[2]; exit } }
    }' "$out/state.txt"
}

# check_state <what> <expected> <command...>: takes the probe's view until the command prints the
# expected value, for up to 5 s (the program may still be handling the input), then checks it.
check_state() {
  local what=$1 expected=$2 actual=""
  shift 2
  for _ in $(seq 20); do
    take_state
    actual=$("$@")
    [ "$actual" == "$expected" ] && break
    sleep 0.25
  done
  check_eq "$what" "$expected" "$actual"
}

# --- the form description ------------------------------------------------------------------------

# One line per object of res/MainForm.dfm: name class parent left top width height text, positions
# relative to the parent's client area at 96 dpi as the description gives them; for the form its
# screen position and client size. Read by describe_form (tests/tools), the program's own parser
# built for this machine, so texts read as the program reads them.
describe_form() {
  [ -x "$describe_form_tool" ] || { fail "no $describe_form_tool: build the mingw preset"; return 1; }
  "$describe_form_tool" "$root/res/MainForm.dfm"
}

# designed <object name>: "left top width height" relative to the form's client area, at 96 dpi.
designed() {
  describe_form | awk -v want="$1" '
    { parent[$1] = $3; l[$1] = $4; t[$1] = $5; w[$1] = $6; h[$1] = $7 }
    END {
      x = l[want]; y = t[want]
      for (p = parent[want]; p != "MainForm" && p != "-"; p = parent[p]) { x += l[p]; y += t[p] }
      print x, y, w[want], h[want]
    }'
}

# --- the pointer and the keyboard ----------------------------------------------------------------

# The client area's origin on the X screen: Wine's X window for a managed top-level is its client area.
client_origin() {  # window title
  local id best="" geometry
  for id in $(xdotool search --name "^$1\$" 2>/dev/null); do
    geometry=$(xwininfo -id "$id" 2>/dev/null)
    local width; width=$(awk '/^ *Width:/ {print $2}' <<<"$geometry")
    [ "${width:-0}" -gt 1 ] || continue  # the application window is a 1x1 X window
    best=$(awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4} END {print x, y}' <<<"$geometry")
  done
  echo "$best"
}

main_window_id() {
  local id
  for id in $(xdotool search --name '^Morvane$' 2>/dev/null); do
    [ "$(xwininfo -id "$id" | awk '/^ *Width:/ {print $2}')" -gt 1 ] && { echo "$id"; return; }
  done
}

# Clicks the middle of a control of the main window, found from the form description.
click_control() {  # object name
  local x y w h ox oy
  read -r x y w h < <(designed "$1")
  read -r ox oy < <(client_origin Morvane)
  xdotool mousemove --sync $((ox + x + w / 2)) $((oy + y + h / 2)) click 1
  sleep 0.3
}

# Replaces the edit box's text as a user does: a click into it, End, Shift+Home, then typing.
type_into_edit() {  # text
  click_control TimeEdit
  xdotool key End shift+Home
  xdotool type --delay 40 "$1"
  sleep 0.2
}

# --- screenshots ---------------------------------------------------------------------------------

screenshot() {  # file
  import -display "$DISPLAY" -window root "$1" || fail "no screenshot could be taken"
}

# A screenshot of the main window drawn: its X window viewable, and the screen the same in two
# screenshots in a row. Wine paints into a surface of its own and hands it to the X server later,
# so that a screenshot taken as soon as the window shows can catch it half drawn.
screenshot_when_drawn() {  # file
  local id previous="" now shots=0
  for _ in $(seq 300); do
    id=$(main_window_id)
    if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      screenshot "$1"; shots=$((shots + 1))
      now=$(convert "$1" rgb:- | md5sum)
      [ "$now" = "$previous" ] && { echo "the screen stood still in screenshots $((shots - 1)) and $shots"; return 0; }
      previous=$now
    fi
    sleep 0.1
  done
  fail "the main window was not drawn: the screen never stood still"
}

# pixels <png> <x> <y> <w> <h>: "x y r g b" for every pixel of the region, x and y relative to it.
pixels() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
    sed -nE 's/^([0-9]+),([0-9]+): \(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3 \4 \5/p'
}

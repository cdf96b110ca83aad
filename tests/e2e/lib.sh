# Shared by the end-to-end tests. Sourced, not run.
#
# Each test has an X display (Xvfb with openbox), a copy of the prepared Wine prefix and a
# wineserver of its own, all ended by the EXIT trap however the test ends. The program runs with
# LC_ALL=de_DE.UTF-8, so its clock text is HH:mm:ss with a leading zero.
#
# Environment (set by tests/e2e/CMakeLists.txt): MORVANE_ROOT, MORVANE_EXE, E2E_RECORDER, E2E_PROBE,
# E2E_OUTPUT (where logs and screenshots go), E2E_NAME.

set -uo pipefail
root=${MORVANE_ROOT:?}
exe=${MORVANE_EXE:?}
recorder_exe=${E2E_RECORDER:?}
probe_exe=${E2E_PROBE:?}
test_name=${E2E_NAME:?}
out="${E2E_OUTPUT:?}/$test_name"
source "$root/scripts/lib/common.sh"

program_locale=de_DE.UTF-8
failures=0
program_pid=""
recorder_pid=""

# --- results -------------------------------------------------------------------------------------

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
  diagnose
  echo "FAILED: $test_name ($failures failed checks)"
  exit 1
}
# What was there when a check failed: the processes and the named windows on the display.
diagnose() {
  local program=ended
  [ -n "$program_pid" ] && program=$(alive "$program_pid")
  echo "--- at the end: program $program, Xvfb $(alive "${xvfb_pid:-}"), openbox $(alive "${openbox_pid:-}")"
  xwininfo -root -tree 2>&1 | grep -E '^ {5}0x' | grep -v 'has no name' | sed 's/^ */  /'
}
alive() { if [ -n "$1" ] && kill -0 "$1" 2>/dev/null; then echo running; else echo gone; fi; }

# --- display, prefix, wineserver -----------------------------------------------------------------

start_own_display() {
  start_display
  echo "display $DISPLAY (Xvfb $xvfb_pid, openbox $openbox_pid)"
}

cleanup() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1
  [ -n "$program_pid" ] && wait "$program_pid" 2>/dev/null
  [ -n "$recorder_pid" ] && wait "$recorder_pid" 2>/dev/null
  stop_display
  [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && rm -rf "$WINEPREFIX"
  return 0
}

begin_test() {
  trap cleanup EXIT
  rm -rf "$out"; mkdir -p "$out"
  use_wine_prefix "e2e-$test_name-$$"
  wine_env
  start_own_display
  # The wineserver starts here, detached from the test's output: one started by a later `wine`
  # inside $(...) would keep that pipe open.
  wineserver -p >/dev/null 2>&1 </dev/null
  run_wine "$probe_exe" dump >/dev/null 2>&1 </dev/null
}

run_wine() { LC_ALL=$program_locale wine "$@"; }

# --- the program, the recorder, the probe --------------------------------------------------------

start_program() {
  run_wine "$exe" >"$out/program.log" 2>&1 </dev/null &
  program_pid=$!
  probe wait 30 >/dev/null || die "the main window did not appear (see $out/program.log)"
}

# Waits up to $1 seconds for the program to end; sets exit_code to its exit code, or to "running".
# (Not for $(...): a subshell can't wait for the test's own child.)
wait_program_end() {
  local i
  for i in $(seq $(($1 * 10))); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program_pid" 2>/dev/null; then exit_code=running; return; fi
  wait "$program_pid"
  exit_code=$?
  program_pid=""
}

start_recorder() {  # log file, left top width height
  local log=$1; shift
  run_wine "$recorder_exe" "Z:$log" "$@" >"$out/recorder.out" 2>&1 </dev/null &
  recorder_pid=$!
  local i
  for i in $(seq 200); do grep -q '^ready' "$log" 2>/dev/null && break; sleep 0.05; done
  grep -q '^ready' "$log" 2>/dev/null || die "the recorder did not start"
}

probe() { run_wine "$probe_exe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }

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
  local what=$1 expected=$2 actual="" i
  shift 2
  for i in $(seq 20); do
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
# screen position and client size.
describe_form() {
  awk -v q="'" '
    /^ *object / { d++; name[d] = $2; sub(":", "", name[d]); cls[d] = $3; l[d] = t[d] = w[d] = h[d] = "-"; txt[d] = "" ; next }
    /^ *end *$/ { print name[d], cls[d], (d > 1 ? name[d - 1] : "-"), l[d], t[d], w[d], h[d], txt[d]; d--; next }
    /^ *Left = /   { l[d] = $3 }  /^ *Top = /    { t[d] = $3 }
    /^ *Width = /  { w[d] = $3 }  /^ *Height = / { h[d] = $3 }
    /^ *ClientWidth = / { w[d] = $3 }  /^ *ClientHeight = / { h[d] = $3 }
    /^ *(Caption|Text) = / { s = $0; sub("^[^" q "]*" q, "", s); sub(q " *$", "", s); txt[d] = s }
  ' "$root/res/MainForm.dfm"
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

# pixels <png> <x> <y> <w> <h>: "x y r g b" for every pixel of the region, x and y relative to it.
pixels() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
    sed -nE 's/^([0-9]+),([0-9]+): \(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3 \4 \5/p'
}

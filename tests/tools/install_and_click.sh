#!/usr/bin/env bash
# Run as root inside a clean root of a Debian release (a writable layer over it, dropped afterwards):
# apt installs the Linux program's package with what it depends on, as a user would; then the
# installed program, started on an X display of its own, is given the time of its first tick,
# started, and seen from outside to press and release the left button there once.
#   install_and_click.sh PACKAGE.deb
set -uo pipefail
deb=$1
fail() { echo "FAILED: $*"; exit 1; }

apt-get update -qq >/tmp/apt.log 2>&1 \
  && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >>/tmp/apt.log 2>&1 \
  || { tail -n 15 /tmp/apt.log; fail "apt could not install $(basename "$deb")"; }
program=$(command -v morvane) || fail "the package installed no morvane on PATH"
echo "installed: $(dpkg-query -W -f='${Package} ${Version}' morvane), depends on: $(dpkg-query -W -f='${Depends}' morvane)"

# Everything started here ends with the namespace; the display's number is its own (-displayfd).
numbers=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$numbers" >/dev/null 2>&1 &
for _ in $(seq 300); do read -r n <"$numbers" 2>/dev/null && [ -n "$n" ] && break; sleep 0.1; done
[ -n "${n:-}" ] || fail "Xvfb did not start"
export DISPLAY=":$n"

# Early in a minute, so that typing cannot carry Start or the tick into another.
while :; do second=$((10#$(date +%S))); [ "$second" -ge 2 ] && [ "$second" -le 40 ] && break; sleep 0.5; done
"$program" >/tmp/program.log 2>&1 </dev/null &
program_pid=$!
window=""
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name '^Morvane$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { cat /tmp/program.log; fail "the installed program showed no window"; }
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y: the window's place on the screen

# The form's controls by their designed places: the time field, Add, Start.
at() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; sleep 0.3; }
due=$(date -d "@$(($(date +%s) + 60))" +%H:%M)
at 156 82; xdotool key ctrl+a; xdotool type --delay 50 "$due"; sleep 0.3
at 157 34
at 51 146
# The pointer away from the program's window, then what the X server passes on from there.
xdotool mousemove --sync 900 700
events=$(mktemp)
stdbuf -oL xinput test-xi2 --root >"$events" 2>&1 &
watcher=$!
pressed=0
for _ in $(seq 900); do  # up to 90 s: the tick is one minute after Start
  grep -q 'RawButtonRelease' "$events" && { pressed=1; break; }
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
sleep 1
kill "$watcher" "$program_pid" 2>/dev/null
presses=$(grep -c 'RawButtonPress' "$events")
releases=$(grep -c 'RawButtonRelease' "$events")
[ "$pressed" -eq 1 ] || { tail -n 5 /tmp/program.log; fail "no click within 90 s of Start (entry $due)"; }
[ "$presses" -eq 1 ] && [ "$releases" -eq 1 ] || fail "$presses presses and $releases releases, not one of each"
echo "ok: installed, started and clicked once at $due"

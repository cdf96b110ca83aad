#!/usr/bin/env bash
# The displays that x_display.sh (start_display) lends: started side by side, also while the
# /tmp/.X* files of the running servers are removed, each has a number of its own and is answered
# by its own Xvfb; a display ends with the program that holds it, even one killed outright; and one
# started in a subshell ends with the subshell's stop_display.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
holders=() keepers=()
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

cleanup() {
  local pid
  for pid in "${holders[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${keepers[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a display held by a process of its own (a sleep writing to the script's input, no longer
# than the test may take) and sets holder; the script's line goes to $work/$1.
lend_display() {  # name
  mkfifo "$work/$1.in"
  bash "$here/x_display.sh" <"$work/$1.in" >"$work/$1" 2>"$work/$1.err" &
  keepers+=($!)
  sleep 300 >"$work/$1.in" &
  holder=$!
  holders+=("$holder")
}

# By the clock: a loaded machine may take long to start a server.
wait_until() {  # seconds command...
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do [ "$SECONDS" -lt "$deadline" ] || return 1; sleep 0.1; done
}
answered() { [ -s "$work/$1" ] || ! kill -0 "$2" 2>/dev/null; }
all_answered() { local i; for i in $(seq "$1"); do answered "d$i" "${keepers[$((i - 1))]}" || return 1; done; }

# The pid of the server that a client reaches on display :n (clients try its abstract socket first).
server_of() {  # n
  /usr/bin/python3 -c 'import socket, struct, sys
s = socket.socket(socket.AF_UNIX)
s.connect("\0/tmp/.X11-unix/X" + sys.argv[1])
print(struct.unpack("3i", s.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, 12))[0])' "$1" 2>/dev/null
}

# --- side by side, the first ones' files removed before the others start ----------------------
first=4 total=8
for i in $(seq "$first"); do lend_display "d$i"; done
wait_until 120 all_answered "$first" || fail "the first displays did not start in 120 s"
for i in $(seq "$first"); do
  read -r name _ <"$work/d$i" && rm -f "/tmp/.X${name#:}-lock" "/tmp/.X11-unix/X${name#:}"
done
for i in $(seq $((first + 1)) "$total"); do lend_display "d$i"; done
wait_until 120 all_answered "$total" || fail "the other displays did not start in 120 s"
# Each lent display runs in a process-id namespace of its own (x_display.sh), so the ids it prints
# are that namespace's: its server is told by the server a client reaches, an Xvfb in the namespace
# of that display's x_display.sh, and by its window manager answering on the display.
namespace_of_keeper() {  # i: the pid namespace of x_display.sh's processes inside its own
  local pid=${keepers[$(($1 - 1))]} child
  while child=$(cat "/proc/$pid/task/$pid/children" 2>/dev/null | awk '{ print $1 }') && [ -n "$child" ]; do
    pid=$child
    [ "$(readlink "/proc/$pid/ns/pid")" != "$(readlink /proc/self/ns/pid)" ] && { readlink "/proc/$pid/ns/pid"; return; }
  done
}
servers=()
for i in $(seq "$total"); do
  if read -r name _ <"$work/d$i"; then
    server=$(server_of "${name#:}")
    servers+=("$server")
    [ -n "$server" ] && [ "$(cat "/proc/$server/comm" 2>/dev/null)" = Xvfb ] \
      && [ "$(readlink "/proc/$server/ns/pid")" = "$(namespace_of_keeper "$i")" ] \
      || fail "display $name is not answered by its own Xvfb (but by ${server:-nothing})"
    xprop -display "$name" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
      || fail "no window manager on display $name"
  else
    fail "display d$i did not start: $(cat "$work/d$i.err")"
  fi
done
names=$(cat "$work"/d? | cut -d' ' -f1 | sort)
[ -z "$(uniq -d <<<"$names")" ] || fail "displays share a number: $(tr '\n' ' ' <<<"$names")"

# --- the holder killed: the display ends with it ------------------------------------------------
read -r name _ <"$work/d1"
xvfb=${servers[0]}
kill -KILL "${holders[0]}"; wait "${holders[0]}" 2>/dev/null
gone() { ! kill -0 "$xvfb" 2>/dev/null; }
wait_until 60 gone || fail "display $name still runs 60 s after its holder was killed"

# --- started in a subshell, as a background tier of scripts/test starts its display --------------
# Its Xvfb and openbox are children of the subshell, not of this script: stop_display there must
# still end them, at once, with no later sweep of the run's processes to do it.
ended() {  # pid: gone, or ended and not yet reaped
  [ ! -e "/proc/$1" ] || [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = Z ]
}
both_ended() { ended "$1" && ended "$2"; }
(
  # shellcheck source-path=SCRIPTDIR source=../../scripts/lib/common.sh
  source "$here/../../scripts/lib/common.sh"
  start_display
  echo "$xvfb_pid $openbox_pid" >"$work/subshell"
  stop_display
)
if read -r xvfb openbox <"$work/subshell"; then
  wait_until 30 both_ended "$xvfb" "$openbox" \
    || fail "the subshell's display (Xvfb $xvfb, openbox $openbox) still runs 30 s after its stop_display"
  kill "$xvfb" "$openbox" 2>/dev/null
else
  fail "the subshell's display did not start"
fi

[ "$failures" -eq 0 ] && echo "ok: $total displays, each its own; a display ends with its holder and with a subshell's stop_display"
[ "$failures" -eq 0 ]

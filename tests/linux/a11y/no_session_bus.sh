#!/usr/bin/env bash
# Started with no session bus to be found (no address, no socket in XDG_RUNTIME_DIR) and no
# accessibility bus announced, the program leaves nothing running after it ends: no autolaunched
# session bus and no accessibility daemons. Given a session bus at XDG_RUNTIME_DIR/bus, or an
# accessibility bus on the X root window, it is on the accessibility bus as before.
source "$(dirname "$0")/../tools/lib.sh"
begin_test
mark="morvane-test-$$-$RANDOM"  # in the environment of the program and of whatever it starts
marked() {
  local file p
  for file in $(grep -la "MORVANE_TEST_MARK=$mark" /proc/[0-9]*/environ 2>/dev/null); do
    p=${file#/proc/}; p=${p%/environ}
    echo "$p $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null)"
  done
}
end_marked() { marked | while read -r p _; do kill "$p" 2>/dev/null; done; }
helper_bus_pid=""
empty="" runtime=""
trap 'end_marked; [ -n "$helper_bus_pid" ] && kill "$helper_bus_pid" 2>/dev/null; cleanup; rm -rf "$empty" "$runtime"' EXIT

# Runs the program without the test's session bus: sets pid and window.
start_without_bus() {  # runtime directory
  local log="$out/program-$((${#program_pids[@]} + 1)).log"
  env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS -u NO_AT_BRIDGE XDG_RUNTIME_DIR="$1" \
    MORVANE_TEST_MARK="$mark" LOCPATH="$locales" LC_ALL="$program_locale" "$exe" >"$log" 2>&1 </dev/null &
  pid=$!
  program_pids+=("$pid")
  window=$(window_of "$pid" 20) || die "no window (see $log)"
}
close_and_wait() {
  close_window "$window"
  wait_end "$pid" 10
  check_eq "exit code after close ($1)" 0 "$exit_code"
}
# Whatever the program started has up to 10 s to end with it.
nothing_left() {
  local running="" deadline=$(($(date +%s) + 10))
  while running=$(marked); [ -n "$running" ] && [ "$(date +%s)" -lt "$deadline" ]; do sleep 0.2; done
  check_eq "processes left running after the program ($1)" "" "$running"
}

xprop -root AT_SPI_BUS 2>/dev/null | grep -q '=' && die "the new display already names an accessibility bus"
# Runtime folders of short paths: the bridge puts a socket of its own there.
empty=$(mktemp -d)
runtime=$(mktemp -d)
start_without_bus "$empty"  # a bridge that autolaunches a bus does so while GTK starts
close_and_wait "no bus"
nothing_left "no bus"

# A session bus where D-Bus looks when no address is given.
start_private_bus "second session" helper_bus_pid helper_bus_address "unix:path=$runtime/bus"
start_without_bus "$runtime"
DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus" a11y wait "$pid" 15 || fail "not on the accessibility bus with a session bus in XDG_RUNTIME_DIR"
close_and_wait "session bus in XDG_RUNTIME_DIR"

# The accessibility bus that the launcher of that session bus announces on the root window.
xprop -root AT_SPI_BUS 2>/dev/null | grep -q '=' || fail "the bus launcher named no accessibility bus on the root window"
start_without_bus "$empty"
DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus" a11y wait "$pid" 15 || fail "not on the accessibility bus named by the root window"
close_and_wait "accessibility bus on the root window"
finish

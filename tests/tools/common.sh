# What the libraries of the out-of-process tests share: tests/tools/lib.sh (the Windows program
# under Wine), tests/linux/tools/lib.sh (the Linux program on an X display) and
# tests/wayland/tools/lib.sh (the Linux program on a headless Wayland desktop). Sourced by them, not
# run: the build folder, the test's name and output folder, the checks, private D-Bus buses, the
# report after a failed check and the ending of processes.
#
# Environment (set by the suites' CMakeLists.txt): MORVANE_BUILD, the build folder (each library
# names its default); MORVANE_TEST, the test's name (default: the script's), which names its output
# folder.
# shellcheck shell=bash

set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/lib/common.sh"
test_name=${MORVANE_TEST:-$(basename "$0" .sh)}
source "$root/tests/tools/checks.sh"

# For the library that sources this file: the suite names its output folder; its cleanup ends the
# buses.
# shellcheck disable=SC2034  # read by the libraries that source this file
{
  suite=$(basename "$(cd "$(dirname "$0")" && pwd)")  # the folder of the test's script
  dbus_pid=""         # the private session bus (start_session_bus)
  system_dbus_pid=""  # the stand-in for the system bus (start_system_bus)
}
bus_priority=()  # a command prefix for the buses and their services; a library may set it

# Sets build to MORVANE_BUILD or, without it, to the folder $1 of the repository.
use_build_folder() {  # default
  local folder=${MORVANE_BUILD:-$root/$1}
  # shellcheck disable=SC2034  # read by the libraries that source this file
  build=$(cd "$folder" 2>/dev/null && pwd) || die "no build folder $folder"
}

# Stops the test unless every file given was built, arms the EXIT trap (the library's cleanup runs
# however the test ends) and empties the output folder $out, which the library has set.
begin_output() {  # what to build, file...
  local what=$1 f
  shift
  for f in "$@"; do [ -e "$f" ] || die "$f is missing: $what"; done
  trap cleanup EXIT
  rm -rf "${out:?}"; mkdir -p "$out"
}

# --- private buses -------------------------------------------------------------------------------

# A bus of the test's own, at the address given or one the daemon picks; the kernel ends it should
# the test itself be killed. Sets the pid variable named $2 and the address variable named $3. A
# library may run it, and so the services it starts, at another priority (bus_priority, such as
# nice -n -10).
start_private_bus() {  # what pid_variable address_variable [address]
  local address_file; address_file=$(mktemp)
  setpriv --pdeathsig TERM ${bus_priority[@]+"${bus_priority[@]}"} dbus-daemon --session --nofork --nopidfile --print-address=3 \
    ${4:+--address="$4"} 3>"$address_file" >/dev/null 2>&1 &
  printf -v "$2" %s $!
  local address=""
  for _ in $(seq 200); do read -r address <"$address_file" 2>/dev/null && [ -n "$address" ] && break; sleep 0.05; done
  rm -f "$address_file"
  [ -n "$address" ] || die "the $1 bus did not start"
  export "$3=$address"
}

# The session bus: the program's accessibility bridge finds the accessibility bus through it (the
# bus launcher is started on demand and ends with this bus), and the desktop's portals live on it.
start_session_bus() {  # [address]
  start_private_bus session dbus_pid DBUS_SESSION_BUS_ADDRESS "${1:-}"
}

# A stand-in for the system bus (gnome-shell asks it for logind and accounts), with the session
# bus's rules.
start_system_bus() {  # address
  start_private_bus system system_dbus_pid DBUS_SYSTEM_BUS_ADDRESS "$1"
}

# --- the end of a test ---------------------------------------------------------------------------

# Ends every process of the list by id: SIGTERM, then up to 5 s, then SIGKILL for any left. The test
# runs in a process-id namespace of its own (scripts/lib/own-pid-namespace.sh, which its CMake
# function puts in front of it): an id it kept can name only its own processes, even once the
# process it was kept for has ended and the id is handed out again, and whatever it leaves ends
# with it.
end_processes() {
  local pid ours=() left
  for pid in "$@"; do [ -n "$pid" ] && ours+=("$pid"); done
  [ ${#ours[@]} -eq 0 ] && return 0
  kill "${ours[@]}" 2>/dev/null
  for _ in $(seq 50); do
    left=()
    for pid in "${ours[@]}"; do kill -0 "$pid" 2>/dev/null && left+=("$pid"); done
    ours=("${left[@]}")
    [ ${#ours[@]} -eq 0 ] && return 0
    sleep 0.1
  done
  kill -KILL "${ours[@]}" 2>/dev/null
  return 0
}

# The report after a failed check begins with the programs started, running or gone; each library's
# diagnose adds what else it can see.
report_programs() {  # pid...
  local p
  echo "--- at the end:"
  for p in "$@"; do echo "  program $p $(alive "$p")"; done
}

# The named windows on the X display.
report_windows() {
  xwininfo -root -tree 2>&1 | grep -E '^ {5,}0x' | grep -v 'has no name' | sed 's/^ */  /' | head -20
}

#!/usr/bin/env bash
# A test run in a process-id namespace of its own (scripts/lib/own-pid-namespace.sh, as the tests'
# CMake functions start them) ends with everything it started, and its kept ids reach only its own
# processes. The system hands an ended process's id out again soon (pid_max may be 32768; a loaded
# test run starts hundreds of processes a second), and on a loaded run a test's cleanup once ended
# the launcher of a Windows test running beside it: here a stranger's id is ended by a test's
# end_processes and stop_display as if it were one the test kept, and must live on; a daemon the
# test leaves behind (a new session, a double fork, an emptied environment) must not. Inside the
# namespace the stranger's id may name one of the test's own processes (the daemon itself, where
# the ids outside are small too, as in a root's namespace): the daemon is counted before the ends.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ "$(id -u)" -eq 0 ] || { echo "SKIPPED: needs root for a process-id namespace of its own"; exit 77; }
source "$here/common.sh"
diagnose() { ps -eo pid,ppid,args | grep -E "[s]leep 30[01]"; }

# A process that is not the test's: its id is the id the test "kept".
sleep 300 >/dev/null 2>&1 &
stranger=$!
# Each daemon's command line is unique to this run, so that it can be found from here afterwards.
token="$$$RANDOM"
daemon="sleep 301.$token"
# shellcheck disable=SC2016  # expanded by the test's shell
test_body='
  source "$1/common.sh"
  setsid bash -c "env -i $2 >/dev/null 2>&1 </dev/null & disown" &
  until pgrep -fx "$2" >/dev/null; do sleep 0.05; done
  echo "left running: $(pgrep -fx "$2" | wc -l)"
  end_processes "$3"
  xvfb_pid=$3 openbox_pid=$3 stop_display'
out=$("$root/scripts/lib/own-pid-namespace.sh" bash -c "$test_body" test "$here" "$daemon" "$stranger")
status=$?
check_eq "the test's exit status" 0 "$status"
check_eq "the test's own view of its daemon, before its end" "left running: 1" "$out"
check_eq "the stranger whose id the test ended" running "$(alive "$stranger")"
# The kernel ends the namespace's processes as its first process ends: a daemon is gone at once,
# and its /proc entry once its reaper has collected it, so the check waits for that.
for _ in $(seq 100); do pgrep -fx "$daemon" >/dev/null || break; sleep 0.1; done
check_eq "daemons the test left, after its end" 0 "$(pgrep -fx "$daemon" | wc -l)"
kill "$stranger"
finish

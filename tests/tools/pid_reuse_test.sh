#!/usr/bin/env bash
# The ending of a test's processes by their kept ids (end_processes, stop_display) spares a process
# of someone else that has been given the id of one that has ended: the system hands ended ids out
# again soon (pid_max may be 32768), and on a loaded test run a test's cleanup ended the launcher of
# a Windows test running beside it. Live processes of the test are still ended: its children, and
# services that are not its children but carry its mark.
#
# Runs in a process-id namespace of its own (root), where nothing else starts processes and the
# next id is set by hand (ns_last_pid), so that the reuse is made on purpose.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" != inside ]; then
  [ "$(id -u)" -eq 0 ] || { echo "SKIPPED: needs root for a process-id namespace of its own"; exit 77; }
  # Not exec'd by bash -c: the test must not be the namespace's first process, which would adopt
  # the orphans it makes. The namespace's processes end with it, also when unshare is killed.
  exec unshare --pid --fork --kill-child --mount-proc bash -c 'bash "$0" inside; exit $?' "$0"
fi
source "$here/common.sh"
diagnose() { ps -eo pid,ppid,args; }

# Starts "sleep 300" as a process that is not this shell's child and carries none of its marks,
# with the id given if it is free; prints its id.
start_stranger() {  # id
  local file; file=$(mktemp)
  (
    echo $(($1 - 1)) >/proc/sys/kernel/ns_last_pid  # the next process started gets the id given
    env -u "$test_owner" sleep 300 >/dev/null 2>&1 </dev/null &
    echo $! >"$file"
  )
  cat "$file"; rm -f "$file"
}
# A kept id whose process has ended and been reaped, now the id of a stranger's sleep.
reused_id() {
  sleep 300 >/dev/null 2>&1 &
  local id=$!
  kill "$id"; wait "$id" 2>/dev/null
  [ "$(start_stranger "$id")" = "$id" ] || { fail "the id $id was not given again"; finish; }
  echo "$id"
}
# The command line of a live process, or "gone".
command_of() { [ -e "/proc/$1" ] && tr '\0' ' ' <"/proc/$1/cmdline" | sed 's/ $//' || echo gone; }

id=$(reused_id)
end_processes "$id"
check_eq "a stranger with the id of the test's ended process, after end_processes" "sleep 300" "$(command_of "$id")"

xvfb_pid=$(reused_id)
openbox_pid=$(reused_id)
kept=("$xvfb_pid" "$openbox_pid")
stop_display
check_eq "strangers with the ids of the display's ended Xvfb and openbox, after stop_display" \
  "sleep 300 sleep 300" "$(command_of "${kept[0]}") $(command_of "${kept[1]}")"

sleep 300 &
child=$!
owned_file=$(mktemp)
(sleep 300 & echo $! >"$owned_file")
marked=$(cat "$owned_file"); rm -f "$owned_file"
end_processes "$child" "$marked"
wait "$child" 2>/dev/null
# The orphan ends by the signal and is reaped by the namespace's first process: on a loaded machine
# that takes a moment, so the check waits for it (a process that got no signal never goes).
for _ in $(seq 100); do
  [ "$(command_of "$child") $(command_of "$marked")" = "gone gone" ] && break
  sleep 0.1
done
check_eq "the test's child and its marked orphan, after end_processes" "gone gone" \
  "$(command_of "$child") $(command_of "$marked")"
finish

#!/usr/bin/env bash
# Runs a command in a process-id namespace of its own, with a mount namespace and /proc mounted anew
# so that the ids it sees in /proc are its own: when the command ends, or this script is killed,
# the kernel ends every process left in the namespace, whatever left its process group or session
# (buses, wineservers, displays, compositors, portals, daemons that forked twice). Exits with the
# command's exit status.
#
#   scripts/lib/own-pid-namespace.sh COMMAND [ARGS]
#
# SIGTERM, SIGINT and SIGHUP to this script go to the command once, and it gets the time it takes
# to end what it started in order (its traps run). The command runs in a process group of its own,
# so a terminal's Ctrl+C, or a group signal meant for this script, reaches it only through here.
# Needs root (a namespace of its own, with no user namespace).
#
# The namespace's first process is a small shell that starts the command and passes the signals on;
# the kernel gives the first process only the signals it handles, and adopts the namespace's
# orphans to it, so the command is its child and keeps the usual signals and children. The command
# finds MORVANE_PID_NAMESPACE set to its namespace (scripts/lib/ending.sh, own_pid_namespace).
set -uo pipefail

[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS]" >&2; exit 2; }

ending="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/ending.sh"
# shellcheck source=scripts/lib/ending.sh
source "$ending"

# The first process: the command as its child in a group of its own (with job control, so that it
# does not ignore SIGINT as a background job of a script would), each signal passed on to it, and
# the command's exit status as its own.
# shellcheck disable=SC2016  # expanded by the namespace's shell
first='
  source "$1"; shift
  set -m
  MORVANE_PID_NAMESPACE=$(readlink /proc/self/ns/pid) "$@" &
  command_pid=$!
  set +m
  exec 2>/dev/null  # no job notes from this shell when the command is killed: the status says it
  to_command() { kill -s "$1" "$command_pid" 2>/dev/null; }
  wait_passing_signals "$command_pid" to_command
  exit $?'

# unshare holds SIGTERM and SIGINT blocked while it waits, and ends its child with SIGKILL when it
# dies (--kill-child); it dies with this script (SIGKILL as the parent's death signal), so a kill of
# this script ends the namespace too.
set -m
setpriv --pdeathsig KILL unshare --pid --fork --kill-child --mount-proc bash -c "$first" first "$ending" "$@" &
unshare_pid=$!
set +m

# The namespace's first process as this machine's /proc names it: unshare's one child. A signal in
# the moment before unshare has forked waits for the fork.
to_first() {  # signal
  local pid
  until pid=$(cat "/proc/$unshare_pid/task/$unshare_pid/children" 2>/dev/null) && [ -n "$pid" ]; do
    kill -0 "$unshare_pid" 2>/dev/null || return 0
    sleep 0.05
  done
  kill -s "$1" "${pid%% *}" 2>/dev/null
}
wait_passing_signals "$unshare_pid" to_first

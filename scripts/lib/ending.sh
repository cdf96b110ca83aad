# Ending what a script started, on every exit path. Sourced, not run.
#
# own_pid_namespace runs the script again in a process-id namespace of its own
# (scripts/lib/own-pid-namespace.sh): once it ends, or is killed, the kernel ends every process it
# started, also those that left its process groups and session (session buses, wineservers, the
# tests' Xvfb, a daemon that forked twice). A run started inside another one gets a namespace of its
# own inside the outer one's, so each ends with its own script.
#
# What the script stops before its end, it stops by process group (start_group, in_group and
# end_group below): a tier ended early, or the command a trap interrupted, with all it started in
# its group, while the run goes on.
# shellcheck shell=bash

: "${root:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"

# own_pid_namespace SCRIPT [ARGS]: returns in the script's second start, inside the namespace;
# the first start is replaced by the namespace's start (exec). Without root, where no namespace can
# be made, the script runs on as it is and says so.
own_pid_namespace() {
  if [ -n "${MORVANE_PID_NAMESPACE:-}" ] && [ "$PPID" = 1 ] \
    && [ "$MORVANE_PID_NAMESPACE" = "$(readlink /proc/self/ns/pid)" ]; then
    unset MORVANE_PID_NAMESPACE  # not for the runs this one starts, which get namespaces of their own
    return 0
  fi
  unset MORVANE_PID_NAMESPACE
  if ! unshare --pid --fork --mount-proc true 2>/dev/null; then
    echo "note: no process-id namespace of its own (it needs root): a process that leaves this run's process groups may outlive it" >&2
    return 0
  fi
  exec "$root/scripts/lib/own-pid-namespace.sh" "$@"
}

# wait_passing_signals PID DELIVER: waits for the child PID and returns its exit status. SIGTERM,
# SIGINT, SIGHUP and SIGUSR1 that come meanwhile go to the function DELIVER (with the signal's
# name), and the wait goes on: a script that stands between its caller and a command passes the
# caller's signals on and ends as the command ends (scripts/lib/own-pid-namespace.sh, the ends
# check's holder).
wait_passing_signals() {
  local child=$1 deliver=$2 signal status
  for signal in TERM INT HUP USR1; do
    # shellcheck disable=SC2064  # the function's name and the signal, as they are now
    trap "passed_signal=1; $deliver $signal" "$signal"
  done
  while :; do
    passed_signal=0
    wait "$child"; status=$?
    [ "$passed_signal" -eq 1 ] || break
  done
  return "$status"
}

# start_group COMMAND [ARGS]: runs the command (a function too) in the background in a process group
# of its own, so that one kill of the group ends it and all it started there; sets started_group to
# its pid, which is the group's id. Unlike a plain background job of a script, it does not ignore
# SIGINT, and its children in turn inherit no ignored SIGINT.
start_group() {
  set -m
  "$@" &
  started_group=$!
  set +m
}

# in_group COMMAND [ARGS]: runs the command in the background and waits for it; returns its exit
# status. A trapped SIGTERM or SIGINT interrupts the wait at once (a command in the foreground would
# be waited for first), and a die in a function ends only the command's subshell: the caller gets a
# failure to count. From the script's own shell, in a group of its own (start_group); from a
# background tier, in the tier's group, which ending the tier ends.
in_group() {
  if [ "$BASHPID" = "$$" ]; then
    start_group "$@"
  else
    "$@" &
    started_group=$!
  fi
  waited_group=$started_group
  wait "$started_group"
  local status=$?
  waited_group=""
  return "$status"
}

# SIGTERM to the group that in_group is waiting for, when a trap of the script's shell interrupts
# the wait and ends the run.
end_waited_group() {
  [ -n "${waited_group:-}" ] && end_group "$waited_group"
  return 0
}

# end_group PID...: SIGTERM to each process group that start_group started, and a wait until no
# process of them is left (up to a minute by the clock, for a loaded machine), so that their traps
# have ended what they started in order (a program before its display, a wineserver writing its
# prefix, a copy of a prefix removed) before the script ends and its namespace ends the rest at once.
end_group() {
  local group left deadline=$((SECONDS + 60))
  for group in "$@"; do kill -s TERM -- "-$group" 2>/dev/null; done
  while [ "$SECONDS" -lt "$deadline" ]; do
    left=0
    for group in "$@"; do kill -0 -- "-$group" 2>/dev/null && left=1; done
    [ "$left" -eq 0 ] && break
    sleep 0.1
  done
  return 0
}

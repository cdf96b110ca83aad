# Ending what a script started, on every exit path. Sourced, not run.
#
# mark_this_run puts a mark of this run into the environment; everything the script starts from
# then on inherits it, down to the processes that leave their process group or session (session
# buses, wineservers, the tests' Xvfb), which a group kill would miss. end_marked_processes ends
# every process that carries the mark.
#
# The mark is a variable of its own per run (MORVANE_RUN_MARK_<pid>_<random>=1), so that a run
# started by another one adds its mark beside the outer run's: the nested run ends only its own
# processes, and the outer run ends the nested run's too.
#
# A subshell of the script (a fork without an exec) shows in /proc the environment that the script
# was started with, without the mark: the script ends its own subshells by their process groups
# (start_group and in_group below), and a subshell's trap ends what it started.
# shellcheck shell=bash

mark_this_run() {
  run_mark="MORVANE_RUN_MARK_$$_$RANDOM$RANDOM"
  export "$run_mark=1"
}

# The pids of the live processes that carry this run's mark, but not this shell's. The grep that
# finds them carries it too; it has ended before the check for a live /proc entry.
marked_pids() {
  local file pid found
  found=$(grep -lzax "$run_mark=1" /proc/[0-9]*/environ 2>/dev/null)
  for file in $found; do
    pid=${file#/proc/}; pid=${pid%/environ}
    [ "$pid" = "$$" ] || [ "$pid" = "$BASHPID" ] && continue
    [ -e "/proc/$pid" ] && echo "$pid"
  done
}

# SIGTERM to every marked process, again to those that appear meanwhile; SIGKILL to any that is
# still there after about ten seconds of rounds (a process stopped in a debugger, or one that
# ignores SIGTERM). Returns once none is left.
end_marked_processes() {
  [ -n "${run_mark:-}" ] || return 0
  local pids round signal=TERM
  for round in $(seq 200); do
    pids=$(marked_pids)
    [ -z "$pids" ] && return 0
    [ "$round" -gt 100 ] && signal=KILL
    # shellcheck disable=SC2086  # one word per id, split on purpose
    kill -s "$signal" $pids 2>/dev/null
    sleep 0.1
  done
  echo "still running after SIGKILL: $(marked_pids | tr '\n' ' ')" >&2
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

# end_group PID: SIGTERM to the process group that start_group started.
end_group() {
  kill -s TERM -- "-$1" 2>/dev/null
  return 0
}

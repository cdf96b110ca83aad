# Shared by the checks that a script of the project, ended by a signal or at its own end, leaves
# none of its processes running (test_run_ends_its_processes.sh, bench_ends_its_processes.sh).
# Sourced, not run. The script runs with a mark of this check in its environment
# (MORVANE_ENDS_CHECK_<pid>_<random>=1), which every process it starts inherits, also those that
# leave its process groups and session; after its end, any live process with the mark is one it
# left behind. A variable of its own per check, so that a check run inside another one's script
# (scripts/test's tier "ends") leaves the outer check's mark in place.
# shellcheck shell=bash

ends_mark="MORVANE_ENDS_CHECK_$$_$RANDOM$RANDOM=1"
ends_work=$(mktemp -d)
checked_log="$ends_work/output.log"
checked_pid=""
checked_status=""  # the checked script's exit status, for the check (checked_ends_within)

# pid and command of every live process with the mark, but not this shell's
marked() {
  local file pid
  for file in $(grep -lzax "$ends_mark" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${file#/proc/}; pid=${pid%/environ}
    [ "$pid" = "$$" ] && continue
    [ -e "/proc/$pid" ] && echo "$pid $(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | cut -c1-120)"
  done
}

# Whether a marked process runs under each of the names given (its comm, as ps shows it).
marked_running() {  # name...
  local names="" pid name
  while read -r pid _; do names+=" $(cat "/proc/$pid/comm" 2>/dev/null) "; done < <(marked)
  for name in "$@"; do [[ "$names" == *" $name "* ]] || return 1; done
}

# start_checked COMMAND [ARGS]: runs the command with the mark, its output to $checked_log, in a
# process group of its own (job control for this start): a background job of a script without it
# ignores SIGINT, and the script could not trap it. Sets checked_pid.
start_checked() {
  set -m
  env "$ends_mark" "$@" >"$checked_log" 2>&1 </dev/null &
  checked_pid=$!
  set +m
}

checked_running() { [ -n "$checked_pid" ] && kill -0 "$checked_pid" 2>/dev/null; }

# wait_for SECONDS COMMAND [ARGS]: polls the command until it succeeds (0), the checked script
# ends (1) or the seconds have passed by the clock (1). The seconds are a guard only: generous, for
# a loaded machine.
wait_for() {
  local deadline=$((SECONDS + $1)); shift
  while [ "$SECONDS" -lt "$deadline" ]; do
    "$@" && return 0
    checked_running || return 1
    sleep 0.1
  done
  return 1
}

# Waits up to SECONDS for the checked script to end; sets checked_status. Fails when it is still
# running then, and ends it and what it started with SIGKILL.
checked_ends_within() {  # seconds
  local deadline=$((SECONDS + $1))
  while checked_running && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
  if checked_running; then
    echo "FAILED: still running $1 s after the signal; its last lines:"; tail -n 10 "$checked_log"
    kill -KILL -- "-$checked_pid" 2>/dev/null
    end_marked_by_kill
    wait "$checked_pid" 2>/dev/null
    return 1
  fi
  wait "$checked_pid"
  # shellcheck disable=SC2034  # read by the checks that source this file
  checked_status=$?
  checked_pid=""
}

# SIGKILL to every marked process, in rounds until none is left: one that was starting during a
# round (a bus that a dying launcher had just forked) is in the next.
end_marked_by_kill() {
  local left
  for _ in $(seq 50); do
    mapfile -t left < <(marked | awk '{ print $1 }')
    [ ${#left[@]} -eq 0 ] && return 0
    kill -KILL "${left[@]}" 2>/dev/null
    sleep 0.1
  done
}

# Fails, and lists them, when processes with the mark are left; they are ended with SIGKILL.
nothing_left() {
  local left; left=$(marked)
  if [ -n "$left" ]; then
    echo "FAILED: still running after the script ended:"; echo "$left"
    echo "the script's last lines:"; tail -n 15 "$checked_log"
    end_marked_by_kill
    return 1
  fi
  echo "ok: nothing of the run is left"
}

# This check ended itself (Ctrl+C, or the run that started it ending it): the script it started
# gets SIGTERM and a minute to end what it started; then what is left of it gets SIGKILL.
end_checked() {
  trap '' TERM INT
  if checked_running; then
    kill -s TERM "$checked_pid" 2>/dev/null
    local deadline=$((SECONDS + 60))
    while checked_running && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
    kill -KILL -- "-$checked_pid" 2>/dev/null
  fi
  [ -n "$checked_pid" ] && end_marked_by_kill
  rm -rf "$ends_work"
}
trap end_checked EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# Shared by the checks that a script of the project, ended by a signal or at its own end, leaves
# none of its processes running (test_run_ends_its_processes.sh, run_ends_its_processes.sh,
# bench_ends_its_processes.sh). Sourced, not run.
#
# The script runs in a process-id namespace of this check's own, whose first process (the holder)
# starts it, passes it the check's signals and, once it has ended, stays: every process the script
# started and left running, whatever it did to get away (a new session, a double fork, an emptied
# environment, a namespace of its own inside), is then in the holder's namespace, and the holder's
# descendants as this machine's /proc shows them are exactly those. Ending the holder ends them all.
# Needs root.
# shellcheck shell=bash

: "${root:?}"  # the repository's top folder, from the check that sources this file
ends_work=$(mktemp -d)
checked_log="$ends_work/output.log"
unshare_pid=""
holder_pid=""
checked_status=""  # the checked script's exit status, for the check (checked_ends_within)

# The holder: the script in a group of its own (job control, so that it does not ignore SIGINT),
# its output to the log (unshare's own words on the holder's SIGKILL stay out of it); SIGTERM and
# SIGINT to the holder go to the script alone, SIGUSR1 as SIGINT to its whole group (as a
# terminal's Ctrl+C); the script's status goes to a file, and the holder then stays as a process
# that reaps nothing, so that the processes left keep their place under it.
# shellcheck disable=SC2016  # expanded by the holder's shell
ends_holder='
  source "$1"; status_file=$2 log=$3; shift 3
  set -m
  "$@" >"$log" 2>&1 </dev/null &
  script=$!
  set +m
  to_script() { if [ "$1" = USR1 ]; then kill -s INT -- "-$script"; else kill -s "$1" "$script"; fi; }
  wait_passing_signals "$script" to_script
  echo "$?" >"$status_file"
  exec sleep infinity'

# start_checked COMMAND [ARGS]: runs the command in the check's namespace, its output to
# $checked_log; returns once the holder runs.
start_checked() {
  rm -f "$ends_work/status"
  set -m  # a background job of a script would ignore SIGINT, and so would all it starts
  unshare --pid --fork --kill-child --mount-proc \
    bash -c "$ends_holder" holder "$root/scripts/lib/ending.sh" "$ends_work/status" "$checked_log" "$@" >"$ends_work/holder.log" 2>&1 </dev/null &
  unshare_pid=$!
  set +m
  until holder_pid=$(cat "/proc/$unshare_pid/task/$unshare_pid/children" 2>/dev/null) && [ -n "$holder_pid" ]; do
    kill -0 "$unshare_pid" 2>/dev/null || { echo "FAILED: no namespace for the check (it needs root)"; return 1; }
    sleep 0.05
  done
  holder_pid=${holder_pid%% *}
}

checked_running() { [ -n "$holder_pid" ] && [ ! -s "$ends_work/status" ] && kill -0 "$holder_pid" 2>/dev/null; }

# signal_checked SIGNAL: to the checked script alone (TERM or INT), or INT to its whole process
# group ("group-INT").
signal_checked() {
  case $1 in
    group-INT) kill -s USR1 "$holder_pid" ;;
    *) kill -s "$1" "$holder_pid" ;;
  esac
}

# pid and command of every live process in the check's namespace but the holder: the script and
# what it started while it runs, what it left once it has ended. Ended processes that nobody reaps
# (zombies) are not counted.
in_namespace() {
  [ -n "$holder_pid" ] || return 0
  ps -e -o pid=,ppid=,stat=,args= | awk -v holder="$holder_pid" '
    { pid[NR] = $1; ppid[NR] = $2; stat[NR] = $3; line = $0; sub(/^ *[0-9]+ +[0-9]+ +[^ ]+ +/, "", line); args[NR] = line }
    END {
      inside[holder] = 1
      do {
        grew = 0
        for (i = 1; i <= NR; i++) if ((ppid[i] in inside) && !(pid[i] in inside)) { inside[pid[i]] = 1; grew = 1 }
      } while (grew)
      for (i = 1; i <= NR; i++)
        if (pid[i] != holder && (pid[i] in inside) && stat[i] !~ /^Z/) print pid[i], substr(args[i], 1, 120)
    }'
}

# Whether a process in the check's namespace runs under each of the names given (its comm, as ps
# shows it).
running_in_namespace() {  # name...
  local names="" pid name
  while read -r pid _; do names+=" $(cat "/proc/$pid/comm" 2>/dev/null) "; done < <(in_namespace)
  for name in "$@"; do [[ "$names" == *" $name "* ]] || return 1; done
}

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
# running then, and ends the check's namespace.
checked_ends_within() {  # seconds
  local deadline=$((SECONDS + $1))
  while checked_running && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
  if checked_running; then
    echo "FAILED: still running $1 s after the signal; its last lines:"; tail -n 10 "$checked_log"
    end_namespace
    return 1
  fi
  # shellcheck disable=SC2034  # read by the checks that source this file
  checked_status=$(cat "$ends_work/status" 2>/dev/null)
}

# SIGKILL to the holder: the kernel ends every process of the namespace with it.
end_namespace() {
  [ -n "$holder_pid" ] && kill -KILL "$holder_pid" 2>/dev/null
  [ -n "$unshare_pid" ] && wait "$unshare_pid" 2>/dev/null
  holder_pid=""; unshare_pid=""
  return 0
}

# Fails, and lists them, when processes are left in the check's namespace; all end with it.
nothing_left() {
  local left; left=$(in_namespace)
  end_namespace
  if [ -n "$left" ]; then
    echo "FAILED: still running after the script ended:"; echo "$left"
    echo "the script's last lines:"; tail -n 15 "$checked_log"
    return 1
  fi
  echo "ok: nothing of the run is left"
}

# This check ended itself (Ctrl+C, or the run that started it ending it): the script it started
# gets SIGTERM and a minute to end what it started; then the namespace ends.
end_checked() {
  trap '' TERM INT
  if checked_running; then
    signal_checked TERM
    local deadline=$((SECONDS + 60))
    while checked_running && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
  fi
  end_namespace
  rm -rf "$ends_work"
}
trap end_checked EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

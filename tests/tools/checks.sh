# The checks and waits that the end-to-end scripts of both programs share, through
# tests/tools/common.sh. Sourced, not run. The sourcing library sets test_name and defines diagnose,
# which finish runs after a failed check.
# shellcheck shell=bash

: "${test_name:?}"  # from tests/tools/common.sh
failures=0
# What the waits below find, for the tests: exit_code (wait_end) and gone_at (wait_end_closely).
exit_code=""
gone_at=""

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
check_eq() {  # what expected actual
  if [ "$2" == "$3" ]; then pass "$1 = $3"; else fail "$1: expected '$2', got '$3'"; fi
}
check_range() {  # what low high actual (integers, inclusive)
  if [ -n "$4" ] && [ "$4" -ge "$2" ] && [ "$4" -le "$3" ]; then pass "$1 = $4 (within $2..$3)"
  else fail "$1 = '$4', expected within $2..$3"; fi
}
finish() {
  if [ "$failures" -eq 0 ]; then echo "PASSED: $test_name"; exit 0; fi
  diagnose
  echo "FAILED: $test_name ($failures failed checks)"
  exit 1
}

alive() { if [ -n "$1" ] && kill -0 "$1" 2>/dev/null; then echo running; else echo gone; fi; }
# "running (S, waiting in <kernel function>)" or "gone": what a process is doing.
process_state() {
  [ -n "$1" ] && [ -r "/proc/$1/stat" ] || { echo gone; return; }
  echo "running ($(awk '{print $3}' "/proc/$1/stat"), waiting in $(cat "/proc/$1/wchan" 2>/dev/null))"
}

# Waits up to $2 seconds for the program with Linux process id $1 to end; sets exit_code to its exit
# code, or to "running". (Not for $(...): a subshell can't wait for the test's own child.)
wait_end() {
  for _ in $(seq $(($2 * 10))); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$1" 2>/dev/null; then exit_code=running; return; fi
  wait "$1"
  # shellcheck disable=SC2034  # read by the tests
  exit_code=$?
}

# wait_end, watching closely for up to $2 seconds: also sets gone_at to the Unix ms at which the
# program was first seen gone (empty when it was not), to be set against the recorder's times.
wait_end_closely() {  # pid seconds
  local deadline=$(($(now_ms) + $2 * 1000))
  gone_at=""
  while [ "$(now_ms)" -lt "$deadline" ]; do
    # shellcheck disable=SC2034  # read by the tests
    kill -0 "$1" 2>/dev/null || { gone_at=$(now_ms); break; }
    sleep 0.02
  done
  wait_end "$1" 5
}

now_ms() { date +%s%3N; }

# Waits until the current second of the minute lies within $1..$2, so that what follows and the
# ticks one or more minutes later stay clear of minute boundaries.
wait_for_second() {
  local sec
  while sec=$((10#$(date +%S))); [ "$sec" -lt "$1" ] || [ "$sec" -gt "$2" ]; do sleep 0.5; done
}

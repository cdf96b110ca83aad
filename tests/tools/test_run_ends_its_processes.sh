#!/usr/bin/env bash
# scripts/test, ended by a signal in the middle of a tier's tests, ends soon and leaves none of its
# processes running. Runs scripts/test with the tiers named (MORVANE_TEST_TIERS; the Linux tier
# alone by default) and its logs in a folder of its own (MORVANE_LOG_DIR), waits until a ctest of
# the run has a test running, sends the signal to scripts/test alone (as a CI time limit or a parent
# would), gives it two minutes to end by it (with the signal's status, the signal counted as a
# failure), and then looks for any process it left in the check's process-id namespace
# (ends_check.sh).
#   tests/tools/test_run_ends_its_processes.sh [TERM|INT [TIERS]]    (default: TERM linux)
# for instance `... TERM "mingw clang"` for the Wine tiers with their displays and wineservers.
# The tiers build their presets first when not built. scripts/test runs it as its tier "ends", on the
# Linux tier that it has built by then. Exit status 0: it ended and none is left.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/tools/ends_check.sh"
signal=${1:-TERM}
tiers=${2:-linux}

# A running test: a process whose parent is a ctest process of the run.
test_running() {
  local pid
  while read -r pid _; do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = ctest ] || continue
    grep -lq "^PPid:[[:space:]]*$pid\$" /proc/[0-9]*/status 2>/dev/null && return 0
  done < <(in_namespace)
  return 1
}

start_checked env MORVANE_TEST_TIERS="$tiers" MORVANE_LOG_DIR="$ends_work/logs" "$root/scripts/test"

# Up to 15 minutes for the build and the tier's first test on a loaded machine.
status=0
if ! wait_for 900 test_running; then
  echo "FAILED: no test of the tiers $tiers started; scripts/test's output:"; tail -n 30 "$checked_log"
  status=1
fi
echo "a test is running; SIG$signal to scripts/test"
signal_checked "$signal"
if checked_ends_within 120; then
  echo "scripts/test ended with status $checked_status; its last line: $(tail -n 1 "$checked_log")"
  expected=143; [ "$signal" = INT ] && expected=130
  # Ended by the signal, not at the end of its tiers: the signal counted as a failure.
  [ "$checked_status" -eq "$expected" ] && grep -q "^ended by SIG$signal before the end" "$checked_log" ||
    { echo "FAILED: scripts/test did not end by the signal (status $expected, counted as a failure)"; status=1; }
else
  status=1
fi
nothing_left || status=1
tail -n 1 "$checked_log" | grep -q '^[0-9]* passed, [0-9]* failed$' ||
  { echo "FAILED: the summary is not the last line; the last lines:"; tail -n 3 "$checked_log"; status=1; }
exit "$status"

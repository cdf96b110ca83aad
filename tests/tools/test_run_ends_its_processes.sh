#!/usr/bin/env bash
# scripts/test, ended by a signal in the middle of a tier's tests, leaves none of its processes
# running. Runs scripts/test with the tiers named (MORVANE_TEST_TIERS; the Linux tier alone by
# default) in a process group of its own, waits until a ctest of the run has a test running,
# sends the signal to scripts/test alone (as a CI time limit or a parent would), waits for it to
# end, and then looks for any process that carries this check's mark in its environment: every
# process of the run inherits it, also those that left the run's process groups and session.
#   tests/tools/test_run_ends_its_processes.sh [TERM|INT [TIERS]]    (default: TERM linux)
# for instance `... TERM "mingw clang"` for the Wine tiers with their displays and wineservers.
# Run by hand; the tiers build their presets first when not built. Exit status 0: none
# left.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
signal=${1:-TERM}
tiers=${2:-linux}
mark="ends-check-$$-$RANDOM"
log=$(mktemp)

marked() {  # pid and command of every live process with the mark, but not this shell's
  local file pid
  for file in $(grep -lzax "MORVANE_ENDS_CHECK=$mark" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${file#/proc/}; pid=${pid%/environ}
    [ "$pid" = "$$" ] && continue
    [ -e "/proc/$pid" ] && echo "$pid $(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | cut -c1-120)"
  done
}
# A running test: a process whose parent is a ctest process of the run.
test_running() {
  local pid
  while read -r pid _; do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = ctest ] || continue
    grep -lq "^PPid:[[:space:]]*$pid\$" /proc/[0-9]*/status 2>/dev/null && return 0
  done < <(marked)
  return 1
}

# In a process group of its own (job control for this start): a background job of a script
# without it ignores SIGINT, and scripts/test could not trap it.
set -m
MORVANE_ENDS_CHECK=$mark MORVANE_TEST_TIERS=$tiers "$root/scripts/test" >"$log" 2>&1 </dev/null &
run=$!
set +m

# Up to 15 minutes for the build and the tier's first test on a loaded machine; only a guard
# against a run that never gets there.
started=0
for _ in $(seq 9000); do
  if test_running; then started=1; break; fi
  kill -0 "$run" 2>/dev/null || break
  sleep 0.1
done
status=0
if [ "$started" -eq 0 ]; then
  echo "FAILED: no test of the tiers $tiers started; scripts/test's output:"; tail -n 30 "$log"
  status=1
fi
echo "a test is running; SIG$signal to scripts/test ($run)"
kill -s "$signal" "$run"
wait "$run"
echo "scripts/test ended with status $?; its last line: $(tail -n 1 "$log")"
left=$(marked)
if [ -n "$left" ]; then
  echo "FAILED: still running after scripts/test ended:"; echo "$left"
  status=1
  marked | while read -r pid _; do kill -KILL "$pid" 2>/dev/null; done
else
  echo "ok: nothing of the run is left"
fi
tail -n 1 "$log" | grep -q '^[0-9]* passed, [0-9]* failed$' || { echo "FAILED: the summary is not the last line"; status=1; }
rm -f "$log"
exit "$status"

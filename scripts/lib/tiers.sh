# Test tiers that run in the background beside the Wine tiers of scripts/test, each with its own
# log, build folder, display and Wine prefix. Sourced by scripts/test after run_ctest is defined;
# the counts go to scripts/test's $passed and $failed.
# shellcheck shell=bash

: "${root:?}" "${log_dir:?}"  # the repository's top folder and the logs' folder, from scripts/test
background_tiers=()

# start_tier NAME FUNCTION [ARGS]: runs the function in a subshell of its own with counts of its own
# (it may call run_ctest and count_check), in a process group of its own that end_tiers ends; its
# output goes to tier-NAME.log in the log folder ($log_dir). Not started when MORVANE_TEST_TIERS
# names other tiers only.
start_tier() {
  local name=$1; shift
  tier_wanted "$name" || return 0
  start_group tier_body "$name" "$@"
  background_tiers+=("$name:$started_group")
}

tier_body() {  # name function [args]
  local name=$1; shift
  {
    passed=0; failed=0
    "$@"
    echo "tier counts: $passed $failed"
  } >"$log_dir/tier-$name.log" 2>&1
}

# MORVANE_TEST_TIERS, when set, names the tiers to run (for instance "native linux"); the others,
# the Wine tiers ("mingw") among them, are left out. Unset: all of them.
tier_wanted() {  # name
  [ -z "${MORVANE_TEST_TIERS:-}" ] || [[ " $MORVANE_TEST_TIERS " == *" $1 "* ]]
}

# SIGTERM to the process group of every background tier not yet collected, and so to what it
# started there, when the run is ended early: the tiers' tests end their programs, displays and
# wineservers in order and remove their prefixes and folders. What left the group ends with the
# run's process-id namespace.
end_tiers() {
  local entry groups=()
  for entry in "${background_tiers[@]}"; do groups+=("${entry##*:}"); done
  [ ${#groups[@]} -eq 0 ] || end_group "${groups[@]}"
}

# Waits for every background tier, prints its log and adds its counts. A tier that ends without
# its counts line (killed, or died in a die) counts as one failure.
collect_tiers() {
  local entry name pid log counts
  for entry in "${background_tiers[@]}"; do
    name=${entry%%:*}; pid=${entry##*:}
    wait "$pid"
    background_tiers=("${background_tiers[@]:1}")  # collected: no longer end_tiers' to end
    log="$log_dir/tier-$name.log"
    echo "== $name (log: ${log#"$root/"})"
    grep -v '^tier counts: ' "$log" | tail -n 40
    counts=$(grep '^tier counts: ' "$log" | tail -n 1)
    if [ -z "$counts" ]; then
      echo "the $name tier ended without its counts"; failed=$((failed + 1)); continue
    fi
    read -r _ _ p f <<<"$counts"
    passed=$((passed + p)); failed=$((failed + f))
    echo "$name: $p passed, $f failed"
  done
}

# Lowers the priority of the calling tier and all it starts: builds and analysis in the background
# must not slow the build the Wine tiers wait for, nor the timing of the tests under Wine.
lower_priority() { renice -n 10 -p "$BASHPID" >/dev/null 2>&1 || true; }

# count_check WHAT COMMAND [ARGS]: a check that is not a ctest run counts as one test.
count_check() {
  local what=$1; shift
  if "$@"; then
    echo "ok: $what"; passed=$((passed + 1))
  else
    echo "FAILED: $what"; failed=$((failed + 1))
  fi
}

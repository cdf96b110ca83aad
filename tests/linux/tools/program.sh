# The Linux program as the libraries of the Linux and Wayland tiers see it (tests/linux/tools/lib.sh,
# tests/wayland/tools/lib.sh): its files in the build folder, and what the accessibility bus shows of
# it. Sourced by them after tests/tools/common.sh, not run.
# shellcheck shell=bash

: "${root:?}" "${build:?}"  # the repository's and the build's folders (tests/tools/common.sh)
# pid: the instance the accessibility calls ask, set by the sourcing library when it starts one.

# shellcheck disable=SC2034  # exe and locales: read by the sourcing libraries
exe="$build/morvane" locales="$build/tests/linux/logic/locales"  # locales found through LOCPATH
a11y_py="$root/tests/linux/tools/a11y.py"
python=/usr/bin/python3  # Debian's, with gi and dbus
program_pids=()  # of every instance started, in order

a11y() { "$python" "$a11y_py" "$@"; }

entries() { a11y items "${pid:?}" | paste -sd ' '; }
# 1 when the push button is enabled (sensitive), 0 when not. The dump names the role by a11y.py's
# own name for it, the same with every version of the library.
enabled() { a11y dump "$pid" | awk -v n="$1" '$2 == "push_button" && $3 == "name=" n {print ($4 ~ /sensitive/) ? 1 : 0; exit}'; }

# check_state <what> <expected> <command...>: asks until the command prints the expected value, for
# up to 15 s (the program may still be handling the input on a loaded machine), then checks it.
check_state() {
  local what=$1 expected=$2 actual="" deadline=$((SECONDS + 15))
  shift 2
  while :; do
    actual=$("$@")
    [ "$actual" == "$expected" ] || [ "$SECONDS" -ge "$deadline" ] && break
    sleep 0.25
  done
  check_eq "$what" "$expected" "$actual"
}

# For the report after a failed check: what the accessibility bus shows of the programs still running.
report_accessibles() {
  local p
  for p in "${program_pids[@]}"; do kill -0 "$p" 2>/dev/null && a11y dump "$p" | sed 's/^/  /'; done
  return 0
}

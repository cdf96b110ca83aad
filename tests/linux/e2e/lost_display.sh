#!/usr/bin/env bash
# The X server goes away under the running program: it ends with a non-zero exit code and says why
# in one line on stderr, naming the display.
source "$(dirname "$0")/../tools/lib.sh"
begin_test

start_instance
display=$DISPLAY
kill -KILL "$xvfb_pid"
wait_end "$pid" 20
log="$out/program-1.log"
echo "program output:"; sed 's/^/  /' "$log"

check_eq "exit code" 1 "$exit_code"
check_eq "lines saying the display $display was lost" 1 "$(grep -c "^morvane: .*X display $display" "$log")"
finish

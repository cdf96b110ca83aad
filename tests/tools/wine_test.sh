#!/usr/bin/env bash
# Runs a Windows test program under Wine for ctest, on the display and wineserver of the tier that
# runs it: the toolchains' emulator. A program that ends with a failure status says so in one line
# on stderr, with how long it ran and whether the wineserver and the display still answered, so
# that one Wine ended before the program's own first line (seen once on a loaded run, after 20 ms
# and with no output at all) shows at least its status and what it ran on.
#
#   wine_test.sh <program.exe> [arguments...]
#
# Exits with the program's exit code.
started=$(date +%s%3N)
# Wine's errors in loading and starting the program's modules are shown (its others stay off as
# the tiers set them: a loaded machine makes some of them, and children's lines are read by tests).
export WINEDEBUG="${WINEDEBUG:--all},err+module"
# In the foreground: a run ended by a signal signals the test's whole process group.
wine "$@"
status=$?
if [ "$status" -ne 0 ]; then
  if wineserver -k0 >/dev/null 2>&1; then server=running; else server=gone; fi
  if xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1; then display=answered; else display="did not answer"; fi
  echo "wine_test: wine $* ended with status $status after $(($(date +%s%3N) - started)) ms; wineserver ($WINEPREFIX) $server, display $DISPLAY $display" >&2
fi
exit "$status"

#!/usr/bin/env bash
# Runs a Windows test program under Wine on a desktop of its own: a new X display (Xvfb with
# openbox), a copy of the prepared Wine prefix and a wineserver for this run alone, all ended when
# the program has ended. Used by ctest as the launcher of the tests that move the pointer,
# synthesise input or take the foreground, so that no other test's windows, clicks or message
# boxes share their display, and no other process's regional settings their prefix.
#
#   own_desktop.sh <program.exe> [arguments...]
#
# Exits with the program's exit code.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/lib/common.sh"

cleanup() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1
  stop_display
  [ -n "${WINEPREFIX:-}" ] && remove_wine_prefix "$WINEPREFIX"
  return 0
}
trap cleanup EXIT

[ -f "$root/build/wine/template/.ready" ] || die "no prepared Wine prefix in $root/build/wine/template"
# Unique per run: ctest runs these side by side.
use_wine_prefix "desktop-$$-$RANDOM"
wine_env
start_display >/dev/null
# Detached from the test's output, so that the wineserver holds no pipe of ctest's open; then
# warmed up, so that Wine's own start (its desktop and services) is over before the test begins.
wineserver -p >/dev/null 2>&1 </dev/null
wine cmd /c exit >/dev/null 2>&1 </dev/null
wine "$@"
status=$?
# A program that failed, with its own account or without one: what it ran on.
if [ "$status" -ne 0 ]; then
  if wineserver -k0 >/dev/null 2>&1; then server=running; else server=gone; fi
  echo "own_desktop: wine $* ended with status $status on display $DISPLAY (Xvfb $(alive_or_gone "$xvfb_pid"), openbox $(alive_or_gone "$openbox_pid")), wineserver $server, prefix $WINEPREFIX" >&2
fi
exit "$status"

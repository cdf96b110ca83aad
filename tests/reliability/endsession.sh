#!/usr/bin/env bash
# Log-off: the application window answers WM_QUERYENDSESSION with consent, asking nothing, and
# WM_ENDSESSION (wParam 1) ends the message loop at once, without a further message, with exit code
# 0. Nothing of the time list survives: the next start has an empty list.
# (`wineboot --end-session` would end the processes itself, so the two messages come from a probe.)
source "$(dirname "$0")/../tools/lib.sh"
begin_test

start_instance
probe add "$pid" "07:30" "Feierabend" >/dev/null
check_eq "entries before log-off" "count=2 entry=07:30 entry=Feierabend" "$(probe list "$pid" | paste -sd' ')"

check_eq "answer to WM_QUERYENDSESSION" "consent=1" "$(probe endsession "$pid")"
sent=$(date +%s%3N)
wait_end "$linux_pid" 10
echo "ended $(($(date +%s%3N) - sent)) ms after WM_ENDSESSION"
check_eq "exit code within 10 s of WM_ENDSESSION" 0 "$exit_code"

start_instance
check_eq "entries after the next start" "count=0" "$(probe list "$pid" | paste -sd' ')"
finish

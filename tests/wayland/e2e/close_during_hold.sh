#!/usr/bin/env bash
# Five equal entries fire at the tick on a headless mutter; while the first click is held the window
# is closed with the close button of its title bar (which GTK draws itself on Wayland). The scan goes
# on to its end: five presses and five releases reach the recorder, and only after the last release
# does the program end, with exit code 0.
source "$(dirname "$0")/../tools/lib.sh"
begin_session mutter
start_instance

wait_for_second 2 25
start_schedule
for i in 1 2 3 4 5; do add_entry "$(minute 60)"; done
check_setup_time
# GTK's own title bar names its close button in the program's language.
arm_press_on_first_click "Schlie$(printf '\xc3\x9f')en"

deadline=$((started + 70000))
while [ "$(count_of press)" -lt 1 ] && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.02; done
wait_press_on_first_click
wait_end_closely "$pid" 20
# The portal has answered every button event before the program ends, but the compositor may
# deliver the last release to the recorder after that.
wait_events release 5 $(($(now_ms) + 10000))
echo "close pressed at ${pressed_at:-never}, the program gone by ${gone_at:-never}"
echo "recorder:"; grep -v '^motion' "$recorder_log" | sed 's/^/  /'

check_eq "button events" "$(printf 'press release %.0s' 1 2 3 4 5 | sed 's/ $//')" "$(events_of)"
# The program's last release as the bus carried it to the portal: the compositor, on a loaded
# machine, may hand it to the recorder a few hundred ms after the program has ended.
last_release=$(portal_calls | awk '$2 == "NotifyPointerButton" && $4 == 0 {t = $1} END {print t}')
first_release=$(awk '$1 == "release" {print $5; exit}' "$recorder_log")
check_eq "close pressed before the first release" 1 "$([ "${pressed_at:-0}" -le "${first_release:-0}" ] && echo 1 || echo 0)"
check_eq "program still running when it sent the last release" 1 "$([ -n "$gone_at" ] && [ "$gone_at" -ge "${last_release:-0}" ] && echo 1 || echo 0)"
check_eq "exit code" 0 "$exit_code"
check_eq "buttons sent through the portal" "$(printf '272 1 272 0 %.0s' 1 2 3 4 5 | sed 's/ $//')" "$(portal_buttons)"
finish

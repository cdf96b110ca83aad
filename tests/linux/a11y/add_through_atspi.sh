#!/usr/bin/env bash
# An assistive technology operates the program through the accessibility bus alone: it finds the
# push button "Add", presses it (its action), writes the text field through its editable text and
# presses Add again, then reads the list back. No pointer or key event is sent.
source "$(dirname "$0")/../tools/lib.sh"
begin_test
start_instance

echo "the window on the accessibility bus:"; a11y dump "$pid" | sed 's/^/  /'
check_eq "the text field's text at start" "HH:MM" "$(a11y dump "$pid" | sed -n 's/^[0-9]* text .* text=//p' | head -n 1)"
check_eq "entries at start" "" "$(entries)"
a11y press "$pid" Add || fail "no push button Add to press"
check_state "entries after Add" "HH:MM" entries
a11y set-text "$pid" "07:30" || fail "the text field can't be written"
a11y press "$pid" Add || fail "no push button Add to press"
check_state "entries after a second Add" "HH:MM 07:30" entries

close_window "$window"
wait_end "$pid" 10
check_eq "exit code after close" 0 "$exit_code"
finish

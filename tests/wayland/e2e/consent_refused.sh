#!/usr/bin/env bash
# On a headless desktop ($2: mutter, the default, or kwin) the user lists the minutes of the next two
# ticks and presses Start; the desktop asks, and the user grants nothing: $1 = cancel (Cancel), or,
# on GNOME, share-off (Share with "Allow remote interaction" left off: GNOME's portal keeps Share
# greyed then, so the press does nothing and the dialog stays until the user cancels). The program's
# box says that the remote control was not allowed, the window stays Stopped (Start enabled, Stop
# not), and no press comes when the ticks would have. Plasma 5.27 asks nothing, so there is nothing
# to refuse there: the test is skipped (77).
source "$(dirname "$0")/../tools/lib.sh"
answer=$1
desktop=${2:-mutter}
[ "$answer" = cancel ] || { [ "$answer" = share-off ] && [ "$desktop" != kwin ]; } ||
  die "answer: cancel, or share-off on GNOME"
expected="Mausklicks k$(printf '\xc3\xb6')nnen nicht erzeugt werden: Die Fernsteuerung wurde nicht erlaubt."
desktop_asks "$desktop" || { echo "this desktop asks nothing for the pointer: no dialog to refuse"; exit 77; }
# The dialog's title as each desktop writes it.
if [ "$desktop" = kwin ]; then
  title="Remote control requested"
else
  gnome_portal=$(dpkg-query -W -f='${Version}' xdg-desktop-portal-gnome)
  case ${gnome_portal%%.*} in
    43) title="Remote desktop" ;;
    48) title="Remote Desktop" ;;
    *) die "no known dialog title for xdg-desktop-portal-gnome $gnome_portal" ;;
  esac
fi
begin_session "$desktop"
start_instance

wait_for_second 2 30
now=$(date +%s)
for entry in "$(date -d "@$((now + 60))" +%H:%M)" "$(date -d "@$((now + 120))" +%H:%M)"; do add_entry "$entry"; done
press Start
if [ "$answer" = share-off ]; then
  "$python" "$tools/consent.py" share-off 60 >"$out/consent.log" 2>&1 || fail "no consent dialog after Start"
  sleep 2
  check_eq "the dialog after Share with the switch off" "title=$title switch=off" \
    "$("$python" "$tools/consent.py" shown 0 2>&1 | paste -sd ' ')"
  check_eq "answers to the portal's Start" "" "$(portal_calls | awk '$2 == "Start" {s = 1} s && $2 == "Response"')"
fi
"$python" "$tools/consent.py" cancel 60 >>"$out/consent.log" 2>&1 || fail "no consent dialog to cancel"
answered=$(now_ms)
check_eq "the dialog's title" "title=$title" "$(grep -m 1 '^title=' "$out/consent.log")"
alert=$(a11y wait-alert "$pid" 30)
echo "the box through the accessibility bus:"; sed 's/^/  /' <<<"$alert"
check_eq "the box's text" "$expected" "$(box_text 30)"
check_eq "Start enabled with the box open" 1 "$(enabled Start)"
check_eq "Stop enabled with the box open" 0 "$(enabled Stop)"
press OK
check_state "boxes after OK" "" box_text 0
check_eq "Start enabled after the box" 1 "$(enabled Start)"
check_eq "Stop enabled after the box" 0 "$(enabled Stop)"

# One interval after the answer, and a little more: the ticks a started schedule would have had.
while [ "$(now_ms)" -lt $((answered + 65000)) ]; do sleep 0.5; done
echo "portal calls:"; portal_calls | sed 's/^/  /'
check_eq "the portal's answer to Start" 1 "$(portal_calls | awk '$2 == "Start" {s = 1} s && $2 == "Response" {print $3; exit}')"
check_eq "presses at the recorder" 0 "$(count_of press)"
check_eq "buttons sent through the portal" "" "$(portal_buttons)"
finish

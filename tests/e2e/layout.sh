#!/usr/bin/env bash
# The window at start-up on a screen of $1 dots per inch (96 or 144): its place, client size,
# controls, texts and enabled states as the window is designed (the designed window's table, apart
# from the form description, so that a wrong value there shows), scaled by the height of the
# form's font on that screen, and what a screenshot shows there: the panel's raised bevel,
# the label's text, the empty white list, the edit box's text, the captions of the buttons (the
# disabled one greyed: embossed, in the shadow colour over the highlight one pixel down and right,
# none in the text colour) and plain button face between the controls.
source "$(dirname "$0")/../tools/lib.sh"
dpi=${1:?usage: layout.sh <dpi>}
begin_test

# The design at 96 dpi (tests/shared/designed_window.txt): the form's place on the screen and its
# client size; name, class, left, top, width, height (relative to Panel1, which sits at the form's
# client origin), text, enabled of each windowed control; the label's left, top and height (its
# width follows its caption in the font).
design="$(dirname "$0")/../shared/designed_window.txt"
designed_form=$(awk '$1 == "form" {print $2, $3, $4, $5}' "$design")
designed_controls=$(awk '$1 == "control" {$1 = ""; sub(/^ /, ""); print}' "$design")
designed_label=$(awk '$1 == "label" {print $3, $4, $5}' "$design")
[ -n "$designed_form" ] && [ -n "$designed_controls" ] && [ -n "$designed_label" ] || die "no design in $design"

if [ "$dpi" != 96 ]; then
  run_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 </dev/null \
    || fail "LogPixels $dpi could not be set"
  # Under Wine 10 a running session keeps the resolution it started with (a program started in it
  # got 144 dpi from its font sizes but was drawn scaled from 96): a new session sees the new one.
  restart_wine_session
fi
start_instance
take_state
shot="$out/screen.png"

check_eq "screen resolution (dpi)" "$dpi" "$(state_field screen "" dpi)"
font0=$(state_field screen "" font0)
# The description is laid out for 96 dpi with a "0" 13 pixels high; the layout follows the height
# that the form's font measures on this screen.
if [ "$dpi" = 96 ]; then
  check_eq "height of \"0\" in the form's font" 13 "$font0"
else
  check_range "scale factor x100 (height of \"0\" / 13)" 130 170 $((font0 * 100 / 13))
fi
scaled() { echo $((($1 * font0 + 6) / 13)); }  # rounded like MulDiv, for values >= 0

read -r left top client_w client_h <<<"$designed_form"
check_eq "window's place on screen" "$left,$top" "$(state_field form "" sx),$(state_field form "" sy)"
check_eq "client size" "$(scaled "$client_w")x$(scaled "$client_h")" "$(state_field form "" cw)x$(state_field form "" ch)"
check_eq "caption" "Morvane" "$(state_field form "" text)"
read -r csx csy < <(client_origin Morvane)
check_eq "client origin, Win32 and X" "$csx,$csy" "$(state_field form "" csx),$(state_field form "" csy)"
tm=$(state_field screen "" tmheight)

# Every windowed control: place relative to its parent, size, text, enabled state.
rects=""
while read -r name class x y w h text expected_enabled; do
  case "$class" in TPanel | TListBox | TEdit) pick="class=$class" ;; TButton) pick="text=$text" ;; esac
  actual="$(state_field control "$pick" x),$(state_field control "$pick" y) $(state_field control "$pick" w)x$(state_field control "$pick" h)"
  expected_h=$(scaled "$h")
  if [ "$class" = TEdit ] && [ "$dpi" != 96 ]; then
    # The edit box's height follows its font: the text height and a few pixels of margin and edge.
    ah=$(state_field control "$pick" h)
    check_range "$name height (text height $tm)" $((tm + 4)) "$expected_h" "$ah"
    expected_h=$ah
  fi
  check_eq "$name place and size" "$(scaled "$x"),$(scaled "$y") $(scaled "$w")x$expected_h" "$actual"
  [ "$class" = TButton ] || [ "$class" = TEdit ] && check_eq "$name text" "$text" "$(state_field control "$pick" text)"
  check_eq "$name enabled" "$expected_enabled" "$(state_field control "$pick" enabled)"
  # Rectangles in client coordinates for the pixel checks (Panel1 sits at the client's origin).
  [ "$class" != TPanel ] && rects+="$name $(state_field control "$pick" x) $(state_field control "$pick" y) \
$(state_field control "$pick" w) $(state_field control "$pick" h)"$'\n'
done <<<"$designed_controls"
read -r label_x label_y label_h <<<"$designed_label"
rects+="Label1 $(scaled "$label_x") $(scaled "$label_y") 0 $(scaled "$label_h")"$'\n'
pw=$(state_field control class=TPanel w); ph=$(state_field control class=TPanel h)
cw=$(state_field form "" cw); ch=$(state_field form "" ch)

color() { state_field color "name=$1" rgb | tr ',' ' '; }
echo "$rects" >"$out/rects.txt"
# The screenshot's checks, once the window is drawn.
screenshot_when_drawn "$shot"
# What the screenshot shows inside the client area: one "name: count" line per kind of pixel.
pixels "$shot" "$csx" "$csy" "$cw" "$ch" | awk -v pw="$pw" -v ph="$ph" -v cw="$cw" -v ch="$ch" \
  -v face="$(color btnface)" -v hi="$(color btnhighlight)" -v shadow="$(color btnshadow)" -v white="$(color window)" \
  -v rectfile="$out/rects.txt" '
  function inside(n, m) { return x >= rx[n] + m && x < rx[n] + rw[n] - m && y >= ry[n] + m && y < ry[n] + rh[n] - m }
  function ring(n, d) {  # the line of pixels d outside the rectangle
    return (x >= rx[n] - d && x <= rx[n] + rw[n] - 1 + d && y >= ry[n] - d && y <= ry[n] + rh[n] - 1 + d) &&
           !(x > rx[n] - d && x < rx[n] + rw[n] - 1 + d && y > ry[n] - d && y < ry[n] + rh[n] - 1 + d)
  }
  function count(key, good) { total[key]++; if (!good) bad[key]++ }
  BEGIN {
    while ((getline line < rectfile) > 0) if (split(line, f, " ") == 5) { rx[f[1]] = f[2]; ry[f[1]] = f[3]; rw[f[1]] = f[4]; rh[f[1]] = f[5] }
    labelbottom = ry["Label1"] + rh["Label1"]
    lx0 = cw; ly0 = ch; lx1 = -1; ly1 = -1
  }
  {
    x = $1; y = $2; rgb = $3 " " $4 " " $5; dark = $3 + $4 + $5 < 300; black = $3 + $4 + $5 < 120
    if (y == 0 && x >= 1 && x <= pw - 2) count("bevel, top row highlight", rgb == hi)
    if (x == 0 && y >= 1 && y <= ph - 2) count("bevel, left column highlight", rgb == hi)
    if (x == pw - 1 && y >= 1 && y <= ph - 1) count("bevel, right column shadow", rgb == shadow)
    if (y == ph - 1 && x >= 1 && x <= pw - 1) count("bevel, bottom row shadow", rgb == shadow)
    if (x >= pw || y >= ph) count("form face outside the panel", rgb == face)
    for (n in rx) if (n != "Label1" && (ring(n, 2) || ring(n, 3))) count("face around " n, rgb == face)
    if (inside("TimeListBox", 3)) count("empty list, white inside", rgb == white)
    if (inside("TimeEdit", 3)) { if (rgb == white) white_edit++; if (dark) text["TimeEdit"]++ }
    for (n in rx) if (n ~ /Button$/ && inside(n, 3)) {
      if (rgb == shadow) { greyed[n]++; shadowed[x, y] = 1 }
      if (rgb == hi) lit[n, x, y] = 1
      if (black) blacktext[n]++
    }
    # The label: dark pixels above the list, left of the buttons.
    if (x >= 1 && x < rx["AddButton"] - 2 && y >= 1 && y < ry["TimeListBox"] - 1 && dark) {
      labelpixels++; if (x < lx0) lx0 = x; if (x > lx1) lx1 = x; if (y < ly0) ly0 = y; if (y > ly1) ly1 = y
    }
  }
  END {
    for (k in total) printf "pixels %s: %d of %d wrong\n", k, bad[k] + 0, total[k]
    printf "text TimeEdit %d white %d\n", text["TimeEdit"] + 0, white_edit + 0
    # Embossed: highlight pixels with a shadow pixel up and left of them.
    for (key in lit) { split(key, at, SUBSEP); if ((at[2] - 1, at[3] - 1) in shadowed) embossed[at[1]]++ }
    for (n in rx) if (n ~ /Button$/) printf "button %s %d %d %d\n", n, greyed[n] + 0, embossed[n] + 0, blacktext[n] + 0
    printf "label %d %d %d %d %d\n", labelpixels + 0, lx0, ly0, lx1, ly1
  }' >"$out/pixels.txt" || fail "the screenshot's pixels could not be read"

while read -r kind rest; do
  case "$kind" in
    pixels)
      what=${rest%%:*}; wrong=$(sed -E 's/.*: ([0-9]+) of .*/\1/' <<<"$rest")
      check_eq "screenshot, $what (wrong pixels)" 0 "$wrong" ;;
    text)
      read -r name count1 _ count2 <<<"$rest"
      check_range "screenshot, $name text pixels" 10 100000 "$count1"
      check_range "screenshot, $name white pixels" 20 100000 "$count2" ;;
    button)
      read -r name greyed embossed black <<<"$rest"
      if [ "$name" = StopButton ]; then
        check_range "screenshot, StopButton greyed caption pixels (shadow colour)" 10 100000 "$greyed"
        check_range "screenshot, StopButton caption's embossed highlight pixels" 10 100000 "$embossed"
        check_eq "screenshot, StopButton black caption pixels" 0 "$black"
      else
        check_range "screenshot, $name black caption pixels" 10 100000 "$black"
      fi ;;
    label)
      read -r n x0 y0 _ y1 <<<"$rest"
      check_range "screenshot, label text pixels" 20 100000 "$n"
      lx=$(scaled "$label_x"); ly=$(scaled "$label_y"); lh=$(scaled "$label_h")
      check_range "screenshot, label text's left edge" "$lx" $((lx + 3)) "$x0"
      check_range "screenshot, label text's top edge" "$ly" $((ly + lh / 3)) "$y0"
      check_range "screenshot, label text's bottom edge" "$ly" $((ly + lh)) "$y1" ;;
  esac
done <"$out/pixels.txt"

# For a person to look at: the whole screen and the window with its frame, enlarged.
window_shot="$out/window.png"
convert "$shot" -crop "$((cw + 40))x$((ch + 60))+$((csx - 20))+$((csy - 40))" +repage -scale 300% "$window_shot"
echo "screenshot: $shot"
echo "window, enlarged 3x: $window_shot"
finish

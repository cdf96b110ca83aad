#!/usr/bin/env bash
# describe_form against a description with the text forms the parser knows: a quoted quote, a #nnn
# code and pieces joined into one text; and against the program's own form, whose lines the test
# scripts read.
#
#   describe_form_test.sh <describe_form>
set -uo pipefail
tool=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # what expected actual
  if [ "$2" == "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}

cat >"$work/quotes.dfm" <<'DFM'
object Form1: TForm1
  Left = 10
  Top = 20
  ClientHeight = 30
  ClientWidth = 40
  Caption = 'It''s a #1 form'
  object Label1: TLabel
    Left = 1
    Top = 2
    Width = 3
    Height = 4
    Caption = 'Gr'#252'n'#223'e'
  end
  object Edit1: TEdit
    Text = '''x'' = y'
  end
end
DFM
actual=$("$tool" "$work/quotes.dfm")
check "a quoted quote, a #252 and a #223 code" \
  "$(printf '%s\n' "Label1 TLabel Form1 1 2 3 4 Gr$(printf '\xfc')n$(printf '\xdf')e" \
    "Edit1 TEdit Form1 - - - - 'x' = y" "Form1 TForm1 - 10 20 40 30 It's a #1 form")" "$actual"

actual=$("$tool" "$root/res/MainForm.dfm" | grep -E '^(MainForm|AddButton|TimeEdit) ')
check "the program's form" "$(printf '%s\n' "AddButton TButton Panel1 120 24 75 21 Add" \
  "TimeEdit TEdit Panel1 120 72 73 21 HH:MM" "MainForm TMainForm - 411 182 211 171 Morvane")" "$actual"

printf 'object Broken: TForm\n  Caption = '"'"'open\nend\n' >"$work/broken.dfm"
"$tool" "$work/broken.dfm" >/dev/null 2>"$work/error.txt"
check "exit code of a description that does not read" 1 "$?"
[ -s "$work/error.txt" ] && echo "ok: the read error is named: $(cat "$work/error.txt")" ||
  { echo "FAIL: no read error printed"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ]

/*
 * Supplies small textual edits to a form description, and the function that carries out one of
 * them. Both tables hold rows of the same type: a name, a text to find, its replacement and a
 * message. In the first table the message is the German text that goes with the fault the edit
 * makes; in the second it is empty. A row does nothing by itself: its edit takes effect when the
 * row and a complete description are passed to Apply, which returns the changed text. The rows
 * therefore depend on the exact wording, indentation and line breaks of that description.
 */
#include "DescriptionFaults.h"

#include <stdexcept>

namespace descriptiontest {

const std::vector<DescriptionVariant>& FaultyVariants() {
  // Built once, on the first call, so the returned reference stays valid for later callers. Where
  // a message has an umlaut before a letter from a to f, the literal is split after \xFC, because
  // the hex escape would otherwise take in that letter too.
  static const std::vector<DescriptionVariant> variants = {
      {"RootOfAnotherClass", "object MainForm: TMainForm", "object MainForm: TOtherForm",
       "Formularbeschreibung TMAINFORM beschreibt TOtherForm"},
      {"Syntax", "  Left = 411", "  Left 411", "Formularbeschreibung, Zeile 2: '=' erwartet"},
      {"UnknownClass", "object Label1: TLabel", "object Label1: TStaticText",
       "Formularbeschreibung, Zeile 24: Klasse TStaticText ist unbekannt"},
      {"UnknownFormProperty", "  Color = clBtnFace", "  Colour = clBtnFace",
       "Formularbeschreibung, Zeile 9: Colour ist keine Eigenschaft von TMainForm"},
      {"ControlPropertyOfTheForm", "  ClientWidth = 211", "  Width = 211",
       "Formularbeschreibung, Zeile 8: Width ist keine Eigenschaft von TMainForm"},
      {"TabOrderOfALabel", "      Caption = 'Uhrzeiten:'\n", "      Caption = 'Uhrzeiten:'\n      TabOrder = 9\n",
       "Formularbeschreibung, Zeile 30: TabOrder ist keine Eigenschaft von TLabel"},
      {"ClickOfALabel", "      Caption = 'Uhrzeiten:'\n", "      Caption = 'Uhrzeiten:'\n      OnClick = AddButtonClick\n",
       "Formularbeschreibung, Zeile 30: OnClick ist keine Eigenschaft von TLabel"},
      {"ClickOfAnEdit", "      Text = 'HH:MM'\n", "      Text = 'HH:MM'\n      OnClick = AddButtonClick\n",
       "Formularbeschreibung, Zeile 83: OnClick ist keine Eigenschaft von TEdit"},
      {"PlaceOfATimer", "    Interval = 60000\n", "    Interval = 60000\n    Left = 0\n",
       "Formularbeschreibung, Zeile 88: Left ist keine Eigenschaft von TTimer"},
      {"NumberExpected", "Interval = 60000", "Interval = '60000'",
       "Formularbeschreibung, Zeile 87: Interval erwartet eine Zahl"},
      {"BooleanExpected", "Enabled = False\n      TabOrder = 1", "Enabled = No\n      TabOrder = 1",
       "Formularbeschreibung, Zeile 46: Enabled erwartet True oder False"},
      {"TextExpected", "Caption = 'Start'", "Caption = 1", "Formularbeschreibung, Zeile 36: Caption erwartet einen Text"},
      {"NameExpected", "OnClick = AddButtonClick", "OnClick = 'AddButtonClick'",
       "Formularbeschreibung, Zeile 65: OnClick erwartet einen Namen"},
      {"SetExpected", "BorderIcons = [biSystemMenu, biMinimize]", "BorderIcons = biSystemMenu",
       "Formularbeschreibung, Zeile 4: BorderIcons erwartet eine Menge"},
      {"UnknownHandler", "OnTimer = TimerTimer", "OnTimer = TimerTick",
       "Ereignisbehandlung TimerTick ist keine Methode des Formulars"},
      {"FieldOfAnotherClass", "object TimeEdit: TEdit", "object TimeEdit: TLabel", "Feld TimeEdit hat eine andere Klasse"},
      {"FieldNotSet", "object DelButton: TButton", "object DeleteButton: TButton",
       "Feld DelButton wird von der Formularbeschreibung nicht gesetzt"},
      {"ControlInALabel", "      Caption = 'Uhrzeiten:'\n    end", "      Caption = 'Uhrzeiten:'\n      object Extra: TButton\n      end\n    end",
       "Formularbeschreibung, Zeile 30: Extra braucht ein \xFC" "bergeordnetes Fenster"},
      {"ControlInATimer", "    OnTimer = TimerTimer\n  end", "    OnTimer = TimerTimer\n    object Extra: TLabel\n    end\n  end",
       "Formularbeschreibung, Zeile 89: Extra braucht ein \xFC" "bergeordnetes Fenster"},
      {"BorderStyle", "BorderStyle = bsSingle", "BorderStyle = bsNone", "BorderStyle bsNone wird nicht unterst\xFCtzt"},
      {"BorderIcon", "[biSystemMenu, biMinimize]", "[biSystemMenu, biHelp]", "BorderIcons biHelp wird nicht unterst\xFCtzt"},
      {"Color", "Color = clBtnFace", "Color = clRed", "Color unterst\xFCtzt nur clBtnFace"},
      {"FontCharset", "Font.Charset = DEFAULT_CHARSET", "Font.Charset = ANSI_CHARSET",
       "Font.Charset unterst\xFCtzt nur DEFAULT_CHARSET"},
      {"FontColor", "Font.Color = clWindowText", "Font.Color = clRed", "Font.Color unterst\xFCtzt nur clWindowText"},
      {"FontStyle", "Font.Style = []", "Font.Style = [fsWavy]", "Font.Style fsWavy ist unbekannt"},
  };
  return variants;
}

// The empty message marks a row without an expected complaint. LabelInAButton is the counterpart
// of ControlInALabel and ControlInATimer above: a nested object is accepted inside a button but
// not inside a label or a timer.
const std::vector<DescriptionVariant>& LoadingVariants() {
  static const std::vector<DescriptionVariant> variants = {
      {"AsItIs", "", "", ""},
      {"NotScaled", "  TextHeight = 13\n", "  TextHeight = 13\n  Scaled = False\n", ""},
      {"ButtonNoTabStop", "      TabOrder = 4\n", "      TabOrder = 4\n      TabStop = False\n", ""},
      {"BoldFont", "Font.Style = []", "Font.Style = [fsBold]", ""},
      {"CaptionOfAListBox", "      ItemHeight = 13\n", "      ItemHeight = 13\n      Caption = 'Liste'\n", ""},
      {"CaptionOfAnEdit", "      Text = 'HH:MM'\n", "      Caption = 'HH:MM'\n", ""},
      {"LabelInAButton", "      OnClick = DelButtonClick\n", "      OnClick = DelButtonClick\n      object Extra: TLabel\n      end\n", ""},
  };
  return variants;
}

// Takes the description by value, so the caller's text stays as it was and each row can start from
// the same original.
std::string Apply(const DescriptionVariant& variant, std::string description) {
  const std::string find = variant.find;
  // An empty find means no edit, as in AsItIs; without this return a replacement given with it
  // would be inserted at the very start.
  if (find.empty()) return description;
  // Only the first match is changed, so a find must be long enough to hit the right control:
  // BooleanExpected includes the TabOrder line after Enabled for this. Finds containing \n need
  // plain line feeds in the description.
  const std::size_t at = description.find(find);
  // Stops a row that no longer fits the description, and names it, before replace would fail on
  // npos with a less telling std::out_of_range.
  if (at == std::string::npos) throw std::logic_error(std::string(variant.name) + ": the description has no " + find);
  return description.replace(at, find.size(), variant.replace);
}

}  // namespace descriptiontest

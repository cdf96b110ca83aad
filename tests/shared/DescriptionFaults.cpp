#include "DescriptionFaults.h"

#include <stdexcept>

namespace descriptiontest {
namespace {

// Stands in a message for the number of the line that the load stops at.
constexpr char LineMarker[] = "Zeile @";

}  // namespace

const std::vector<DescriptionVariant>& FaultyVariants() {
  static const std::vector<DescriptionVariant> variants = {
      {"RootOfAnotherClass", "object MainForm: TMainForm", "object MainForm: TOtherForm",
       "Formularbeschreibung TMAINFORM beschreibt TOtherForm"},
      {"Syntax", "  Left = 411", "  Left 411", "Formularbeschreibung, Zeile @: '=' erwartet"},
      {"UnknownClass", "object Label1: TLabel", "object Label1: TStaticText",
       "Formularbeschreibung, Zeile @: Klasse TStaticText ist unbekannt"},
      {"UnknownFormProperty", "  Color = clBtnFace", "  Colour = clBtnFace",
       "Formularbeschreibung, Zeile @: Colour ist keine Eigenschaft von TMainForm"},
      {"ControlPropertyOfTheForm", "  ClientWidth = 211", "  Width = 211",
       "Formularbeschreibung, Zeile @: Width ist keine Eigenschaft von TMainForm"},
      {"TabOrderOfALabel", "      Caption = 'Uhrzeiten:'\n", "      Caption = 'Uhrzeiten:'\n      TabOrder = 9\n",
       "Formularbeschreibung, Zeile @: TabOrder ist keine Eigenschaft von TLabel"},
      {"ClickOfALabel", "      Caption = 'Uhrzeiten:'\n", "      Caption = 'Uhrzeiten:'\n      OnClick = AddButtonClick\n",
       "Formularbeschreibung, Zeile @: OnClick ist keine Eigenschaft von TLabel"},
      {"ClickOfAnEdit", "      Text = 'HH:MM'\n", "      Text = 'HH:MM'\n      OnClick = AddButtonClick\n",
       "Formularbeschreibung, Zeile @: OnClick ist keine Eigenschaft von TEdit"},
      {"PlaceOfATimer", "    Interval = 60000\n", "    Interval = 60000\n    Left = 0\n",
       "Formularbeschreibung, Zeile @: Left ist keine Eigenschaft von TTimer"},
      {"NumberExpected", "Interval = 60000", "Interval = '60000'",
       "Formularbeschreibung, Zeile @: Interval erwartet eine Zahl"},
      {"BooleanExpected", "Enabled = False\n      TabOrder = 1", "Enabled = No\n      TabOrder = 1",
       "Formularbeschreibung, Zeile @: Enabled erwartet True oder False"},
      {"TextExpected", "Caption = 'Start'", "Caption = 1", "Formularbeschreibung, Zeile @: Caption erwartet einen Text"},
      {"NameExpected", "OnClick = AddButtonClick", "OnClick = 'AddButtonClick'",
       "Formularbeschreibung, Zeile @: OnClick erwartet einen Namen"},
      {"SetExpected", "BorderIcons = [biSystemMenu, biMinimize]", "BorderIcons = biSystemMenu",
       "Formularbeschreibung, Zeile @: BorderIcons erwartet eine Menge"},
      {"UnknownHandler", "OnTimer = TimerTimer", "OnTimer = TimerTick",
       "Ereignisbehandlung TimerTick ist keine Methode des Formulars"},
      {"FieldOfAnotherClass", "object TimeEdit: TEdit", "object TimeEdit: TLabel", "Feld TimeEdit hat eine andere Klasse"},
      {"FieldNotSet", "object DelButton: TButton", "object DeleteButton: TButton",
       "Feld DelButton wird von der Formularbeschreibung nicht gesetzt"},
      {"ControlInALabel", "      Caption = 'Uhrzeiten:'\n    end", "      Caption = 'Uhrzeiten:'\n      object Extra: TButton\n      end\n    end",
       "Formularbeschreibung, Zeile @: Extra braucht ein \xFC" "bergeordnetes Fenster"},
      {"ControlInATimer", "    OnTimer = TimerTimer\n  end", "    OnTimer = TimerTimer\n    object Extra: TLabel\n    end\n  end",
       "Formularbeschreibung, Zeile @: Extra braucht ein \xFC" "bergeordnetes Fenster"},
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

std::string ExpectedMessage(const DescriptionVariant& variant, const std::string& description) {
  std::string message = variant.message;
  const std::size_t marker = message.find(LineMarker);
  if (marker == std::string::npos) return message;
  // The first line where the variant differs from the description, counted from 1.
  const std::string changed = Apply(variant, description);
  std::size_t line = 1;
  for (std::size_t i = 0; i < changed.size() && i < description.size() && changed[i] == description[i]; ++i)
    if (description[i] == '\n') ++line;
  return message.replace(marker, std::string(LineMarker).size(), "Zeile " + std::to_string(line));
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

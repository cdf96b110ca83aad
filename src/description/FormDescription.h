#pragma once
// A form description: a tree of objects with their properties, read from text such as
//
//   object MainForm: TMainForm
//     Caption = 'Morvane'
//     BorderIcons = [biSystemMenu, biMinimize]
//     object Panel1: TPanel
//       Left = 0
//     end
//   end
//
// Values are whole numbers, quoted texts ('' stands for a quote; #252 is the byte 0xFC, and quoted
// pieces and #codes join into one text), identifiers (True, clBtnFace, StartButtonClick) and sets.

#include <string>
#include <utility>
#include <vector>

namespace description {

struct PropertyValue {
  enum class Kind { Number, Text, Identifier, Set };
  Kind kind = Kind::Number;
  long number = 0;
  std::string text;                // a text's bytes, or an identifier
  std::vector<std::string> items;  // a set's identifiers
};

struct Property {
  std::string name;  // may be dotted: Font.Height
  PropertyValue value;
  int line = 0;
};

struct ObjectDescription {
  std::string name;
  std::string className;
  std::vector<Property> properties;
  std::vector<ObjectDescription> children;
  int line = 0;
};

// Throws EReadError naming the line of the first fault.
ObjectDescription ParseFormDescription(const std::string& text);

// How a read error names the line of the description: "Formularbeschreibung, Zeile 3: ".
std::string DescriptionLine(int line);

}  // namespace description

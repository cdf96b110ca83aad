// Reading form descriptions into their object tree, and the line named for a fault.

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "description/Exceptions.h"
#include "description/FormDescription.h"

namespace {

using description::ObjectDescription;
using description::ParseFormDescription;
using description::Property;
using description::PropertyValue;
using Kind = description::PropertyValue::Kind;

// The name is a plain pointer: a std::string made for the call would be a temporary that the
// returned reference seems to be bound to, for the compiler's dangling-reference check.
const Property& Find(const ObjectDescription& object, const char* name) {
  for (const Property& property : object.properties)
    if (property.name == name) return property;
  throw std::runtime_error(std::string("no property ") + name + " in " + object.name);
}

// The tests below assert the line numbers noted at the right, for example 9 for Panel1 and 17 for
// the button's Caption. A line added or removed here shifts the ones after it, and those
// expectations have to move too.
const char* const Sample =
    "object MainForm: TMainForm\n"                         // 1
    "  Left = 192\n"                                       // 2
    "  Top = -11\n"                                        // 3
    "  Caption = 'Morvane'\n"                              // 4
    "  Font.Height = -11\n"                                // 5
    "  Font.Name = 'MS Sans Serif'\n"                      // 6
    "  BorderIcons = [biSystemMenu, biMinimize]\n"         // 7
    "  OldCreateOrder = False\n"                           // 8
    "  object Panel1: TPanel\n"                            // 9
    "    Align = alTop\n"                                  // 10
    "    object Label1: TLabel\n"                          // 11
    "      Caption = 'Uhrzeiten:'\n"                       // 12
    "      Anchors = []\n"                                 // 13
    "    end\n"                                            // 14
    "  end\n"                                              // 15
    "  object StartButton: TButton\n"                      // 16
    "    Caption = 'Don''t '#252'ber'#13#10'x'''\n"        // 17
    "    Hint = #252\n"                                    // 18
    "    Empty = ''\n"                                     // 19
    "    OnClick = StartButtonClick\n"                     // 20
    "  end\n"                                              // 21
    "end\n";                                               // 22

TEST(FormDescription, ReadsTheObjectTree) {
  const ObjectDescription form = ParseFormDescription(Sample);
  EXPECT_EQ(form.name, "MainForm");
  EXPECT_EQ(form.className, "TMainForm");
  EXPECT_EQ(form.line, 1);
  // Seven counts the form's own properties; those of the panel, the label and the button belong to
  // their own objects. The size checks are ASSERTs because the code below indexes into children,
  // which would be out of bounds if the count were short.
  ASSERT_EQ(form.properties.size(), 7u);
  ASSERT_EQ(form.children.size(), 2u);

  const ObjectDescription& panel = form.children[0];
  EXPECT_EQ(panel.name, "Panel1");
  EXPECT_EQ(panel.className, "TPanel");
  EXPECT_EQ(panel.line, 9);
  ASSERT_EQ(panel.children.size(), 1u);
  const ObjectDescription& label = panel.children[0];
  EXPECT_EQ(label.name, "Label1");
  EXPECT_EQ(label.className, "TLabel");
  EXPECT_EQ(label.line, 11);
  EXPECT_TRUE(label.children.empty());

  const ObjectDescription& button = form.children[1];
  EXPECT_EQ(button.name, "StartButton");
  EXPECT_EQ(button.line, 16);
  EXPECT_TRUE(button.children.empty());

  // Properties keep the order of the text, and a dotted name such as Font.Height stays one flat
  // name instead of opening a nested object.
  std::vector<std::string> names;
  for (const Property& property : form.properties) names.push_back(property.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Left", "Top", "Caption", "Font.Height", "Font.Name", "BorderIcons",
                                             "OldCreateOrder"}));
}

TEST(FormDescription, ReadsNumbers) {
  const ObjectDescription form = ParseFormDescription(Sample);
  const Property& left = Find(form, "Left");
  EXPECT_EQ(left.value.kind, Kind::Number);
  EXPECT_EQ(left.value.number, 192);
  EXPECT_EQ(left.line, 2);
  EXPECT_EQ(Find(form, "Top").value.number, -11);
  EXPECT_EQ(Find(form, "Font.Height").value.kind, Kind::Number);
  EXPECT_EQ(Find(form, "Font.Height").value.number, -11);
  EXPECT_EQ(Find(form, "Font.Height").line, 5);

  // 2147483647 is the largest number accepted; the fault table has 2147483648 as the first one
  // refused. This text also ends right after "end", with no line break.
  const ObjectDescription limits = ParseFormDescription("object A: TA\n  Big = 2147483647\n  Zero = -0\nend");
  EXPECT_EQ(Find(limits, "Big").value.number, 2147483647L);
  EXPECT_EQ(Find(limits, "Zero").value.number, 0);
}

TEST(FormDescription, ReadsTexts) {
  const ObjectDescription form = ParseFormDescription(Sample);
  EXPECT_EQ(Find(form, "Caption").value.kind, Kind::Text);
  EXPECT_EQ(Find(form, "Caption").value.text, "Morvane");
  EXPECT_EQ(Find(form, "Font.Name").value.text, "MS Sans Serif");
  EXPECT_EQ(Find(form.children[0].children[0], "Caption").value.text, "Uhrzeiten:");

  const ObjectDescription& button = form.children[1];
  const Property& caption = Find(button, "Caption");
  EXPECT_EQ(caption.value.kind, Kind::Text);
  // The value is built from adjoining pieces: 'Don''t ' gives "Don't " since a doubled quote
  // stands for one, #252 gives the byte FC, 'ber' follows, #13#10 gives the carriage return and
  // line feed, and 'x''' gives "x'". The C++ literal is split after \xFC because the "b" and "e"
  // of "ber" would otherwise be read as further hex digits.
  EXPECT_EQ(caption.value.text, "Don't \xFC" "ber\r\nx'");
  EXPECT_EQ(caption.line, 17);
  EXPECT_EQ(Find(button, "Hint").value.kind, Kind::Text);
  // A character code alone makes a text, with no quoted piece beside it.
  EXPECT_EQ(Find(button, "Hint").value.text, "\xFC");
  EXPECT_EQ(Find(button, "Empty").value.kind, Kind::Text);
  // Two quotes with nothing between them are an empty text, although inside a text the same pair
  // stands for one quote.
  EXPECT_EQ(Find(button, "Empty").value.text, "");
}

TEST(FormDescription, ReadsIdentifiersAndSets) {
  const ObjectDescription form = ParseFormDescription(Sample);
  // False has no kind of its own: it arrives as an identifier with its spelling kept, just as
  // alTop and the handler name do. Giving it a meaning is left to whoever reads the tree.
  EXPECT_EQ(Find(form, "OldCreateOrder").value.kind, Kind::Identifier);
  EXPECT_EQ(Find(form, "OldCreateOrder").value.text, "False");
  EXPECT_EQ(Find(form.children[0], "Align").value.text, "alTop");
  EXPECT_EQ(Find(form.children[1], "OnClick").value.kind, Kind::Identifier);
  EXPECT_EQ(Find(form.children[1], "OnClick").value.text, "StartButtonClick");

  const Property& icons = Find(form, "BorderIcons");
  EXPECT_EQ(icons.value.kind, Kind::Set);
  EXPECT_EQ(icons.value.items, (std::vector<std::string>{"biSystemMenu", "biMinimize"}));
  const Property& anchors = Find(form.children[0].children[0], "Anchors");
  EXPECT_EQ(anchors.value.kind, Kind::Set);
  // An empty set is still a value of kind Set, with no items.
  EXPECT_TRUE(anchors.value.items.empty());
  EXPECT_EQ(anchors.line, 13);

  // Blanks around the brackets and the comma are no part of the item names, and a blank between
  // the brackets does not make an item.
  const ObjectDescription spaced = ParseFormDescription("object A: TA\n  S = [ one ,two ]\n  T = [ ]\nend");
  EXPECT_EQ(Find(spaced, "S").value.items, (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(Find(spaced, "T").value.items.empty());
}

TEST(FormDescription, CountsLinesAcrossCarriageReturns) {
  const ObjectDescription form = ParseFormDescription("object A: TA\r\n  Left = 1\r\n  object B: TB\r\n  end\r\nend\r\n");
  EXPECT_EQ(Find(form, "Left").line, 2);
  ASSERT_EQ(form.children.size(), 1u);
  EXPECT_EQ(form.children[0].line, 3);
}

// One broken text with the whole message it must produce, line number included. The name becomes
// the last part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct FaultCase {
  const char* name;
  const char* text;
  std::string message;
};

// GoogleTest finds this by argument-dependent lookup and prints the short name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FormDescriptionFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FormDescriptionFault, NamesTheLineAndTheFault) {
  const FaultCase& c = GetParam();
  try {
    ParseFormDescription(c.text);
    // FAIL returns from the test at once. An exception of another type passes the handler below
    // and is reported by GoogleTest as a failure.
    FAIL() << "read without a fault";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Syntax, FormDescriptionFault,
    ::testing::Values(
        FaultCase{"Empty", "", "Formularbeschreibung, Zeile 1: 'object' erwartet"},
        FaultCase{"NoObject", "Left = 1\n", "Formularbeschreibung, Zeile 1: 'object' erwartet"},
        FaultCase{"NoColon", "object A TA\nend", "Formularbeschreibung, Zeile 1: ':' erwartet"},
        FaultCase{"NoClass", "object A: = 1\nend", "Formularbeschreibung, Zeile 1: Klassenname erwartet"},
        FaultCase{"NoEquals", "object A: TA\n  Left 1\nend", "Formularbeschreibung, Zeile 2: '=' erwartet"},
        FaultCase{"NoValue", "object A: TA\n  Left =\n", "Formularbeschreibung, Zeile 3: Wert erwartet"},
        FaultCase{"TwoValues", "object A: TA\n  Left = 1 2\nend",
                  "Formularbeschreibung, Zeile 2: Eigenschaftsname erwartet"},
        FaultCase{"UnterminatedText", "object A: TA\n  Top = 1\n  Caption = 'abc\nend",
                  "Formularbeschreibung, Zeile 3: Text ohne abschlie\xDF" "endes Hochkomma"},
        FaultCase{"CodeTooLarge", "object A: TA\n  Caption = #256\nend",
                  "Formularbeschreibung, Zeile 2: Zeichencode au\xDF" "erhalb des Bereichs"},
        FaultCase{"NumberTooLarge", "object A: TA\n  Left = 2147483648\nend",
                  "Formularbeschreibung, Zeile 2: Zahl zu gro\xDF"},
        FaultCase{"NumberInASet", "object A: TA\n  S = [a, 1]\nend",
                  "Formularbeschreibung, Zeile 2: Mengenelement erwartet"},
        FaultCase{"TrailingComma", "object A: TA\n  S = [a,]\nend",
                  "Formularbeschreibung, Zeile 2: Mengenelement erwartet"},
        FaultCase{"MissingEnd", "object A: TA\n  object B: TB\n  end",
                  "Formularbeschreibung, Zeile 3: Eigenschaftsname erwartet"},
        FaultCase{"TextAfterEnd", "object A: TA\nend\nend", "Formularbeschreibung, Zeile 3: Text nach dem letzten 'end'"},
        FaultCase{"DottedNameEndsInDot", "object A: TA\n  Font. = 1\nend",
                  "Formularbeschreibung, Zeile 2: Eigenschaftsname erwartet"}),
    [](const ::testing::TestParamInfo<FaultCase>& c) { return std::string(c.param.name); });

}  // namespace

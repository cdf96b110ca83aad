// The form description read into the model: the real description's model, the tab order, the
// scaling, and the shared table of variants that the programs' real forms load too.

#include "description/FormModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DescriptionFaults.h"
#include "DesignedWindow.h"
#include "description/Exceptions.h"
#include "description/MainFormClass.h"
#include "description/ScaledModel.h"
#include "description/TabOrder.h"

namespace {

using description::FormModel;

// Takes the program's own main form description from disk, or a small one written in the test,
// through the parser and into a FormModel, then checks the model and what is computed from it.
// ReadMainForm and ReadTestForm differ in the form class they hand to ReadFormModel. Tab stops and
// scaling work on the finished model. The variant tests alter the real text before reading it and
// expect either a given message or a clean read.
std::string RealDescription() {
  // Binary mode keeps the line ends as they are in the file, so the parser gets the same bytes on
  // each platform.
  std::ifstream file(MORVANE_MAIN_FORM_DESCRIPTION, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

FormModel ReadMainForm(const std::string& text) {
  return description::ReadFormModel(description::ParseFormDescription(text), description::MainFormClass());
}

FormModel ReadTestForm(const std::string& text) {
  // Both lists of this class are empty, so a test can make up its own controls under TTestForm
  // without matching the main form's class.
  static const description::FormClass testForm = {"TTESTFORM", "TTestForm", {}, {}};
  return description::ReadFormModel(description::ParseFormDescription(text), testForm);
}

TEST(FormModel, RealDescriptionGivesTheFormAndItsComponentsInTheOrderOfCreation) {
  const FormModel form = ReadMainForm(RealDescription());
  EXPECT_EQ((std::vector<int>{411, 182, 211, 171, 96, 13}),
            (std::vector<int>{form.left, form.top, form.clientWidth, form.clientHeight, form.pixelsPerInch,
                              form.textHeight}));
  EXPECT_EQ("Morvane", form.caption);
  EXPECT_TRUE(form.singleBorder);
  EXPECT_TRUE(form.scaled);
  EXPECT_EQ(description::biSystemMenu | description::biMinimize, form.borderIcons);
  EXPECT_EQ("Tahoma", form.font.name);
  EXPECT_EQ(-11, form.font.height);
  // Joining name and parent checks nesting and order in one comparison. A component comes after
  // its parent and before the parent's next sibling, hence Timer, which belongs to the form,
  // follows all of Panel1's controls.
  std::vector<std::string> order;
  for (const auto& c : form.components) order.push_back(c.name + ":" + c.parent);
  EXPECT_EQ((std::vector<std::string>{"Panel1:MainForm", "Label1:Panel1", "StartButton:Panel1", "StopButton:Panel1",
                                      "TimeListBox:Panel1", "AddButton:Panel1", "DelButton:Panel1",
                                      "TimeEdit:Panel1", "Timer:MainForm"}),
            order);
  const auto* stop = form.Find("StopButton");
  // An ASSERT, since the lines below dereference the pointer; Find gives null for an unknown name,
  // as the last check shows.
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ((std::vector<int>{94, 136, 75, 21}), (std::vector<int>{stop->left, stop->top, stop->width, stop->height}));
  EXPECT_EQ("Stop", stop->caption);
  EXPECT_FALSE(stop->enabled);
  EXPECT_EQ("StopButtonClick", stop->onClick);
  EXPECT_EQ("HH:MM", form.Find("TimeEdit")->caption);
  const auto* timer = form.Find("Timer");
  EXPECT_FALSE(timer->enabled);
  EXPECT_EQ(60000, timer->interval);
  EXPECT_EQ("TimerTimer", timer->onTimer);
  EXPECT_EQ(nullptr, form.Find("Timer2"));
}

TEST(FormModel, TabStopsFollowEachParentsTabOrderDepthFirst) {
  EXPECT_EQ(designtest::Design().tabStops, description::TabStops(ReadMainForm(RealDescription())));
  // A TabOrder moves the control among the siblings there by then, at most to the end; a later
  // sibling without one joins the end; a panel is no tab stop, its controls are.
  const FormModel form = ReadTestForm(
      "object F: TTestForm\n"
      " object A: TButton\n end\n"
      " object B: TButton\n TabOrder = 0\n end\n"
      " object P: TPanel\n TabOrder = 7\n"
      "  object E: TEdit\n end\n"
      "  object L: TLabel\n end\n"
      " end\n"
      " object C: TButton\n TabOrder = 1\n TabStop = False\n end\n"
      " object D: TListBox\n end\n"
      "end\n");
  EXPECT_EQ((std::vector<std::string>{"B", "A", "E", "D"}), description::TabStops(form));
  EXPECT_EQ(-1, form.Find("L")->tabPosition);
  EXPECT_EQ(1, form.Find("C")->tabPosition);
}

TEST(FormModel, NextTabStopWrapsAroundAndStartsAtAnEnd) {
  struct Case {
    std::size_t count, current;
    bool forward;
    std::size_t next;
  };
  // A current equal to count means that no stop is current: forward then gives the first stop and
  // backward the last. With a single stop the answer is that stop itself.
  for (const Case& c : {Case{6, 0, true, 1}, Case{6, 5, true, 0}, Case{6, 0, false, 5}, Case{6, 3, false, 2},
                        Case{6, 6, true, 0}, Case{6, 6, false, 5}, Case{1, 0, true, 0}, Case{1, 1, false, 0}})
    EXPECT_EQ(c.next, description::NextTabStop(c.count, c.current, c.forward))
        << c.count << " stops, from " << c.current << (c.forward ? " forward" : " backward");
}

TEST(FormModel, ScalingRoundsAsMulDivAndScalesTheClientSize) {
  const FormModel form = ReadTestForm(
      "object F: TTestForm\n ClientWidth = 211\n ClientHeight = 171\n TextHeight = 13\n"
      " object B: TButton\n Left = 14\n Top = 136\n Width = 75\n Height = 21\n end\nend\n");
  // The second argument is the wanted text height, and the factor is its ratio to the model's own
  // TextHeight: 26 / 13 doubles each size exactly.
  const FormModel scaled = description::ScaleFormModel(form, 26);
  EXPECT_EQ(422, scaled.clientWidth);
  EXPECT_EQ(342, scaled.clientHeight);
  const auto* b = scaled.Find("B");
  EXPECT_EQ((std::vector<int>{28, 272, 150, 42}), (std::vector<int>{b->left, b->top, b->width, b->height}));
  // 14 * 16 / 13 = 17.23, 75 * 16 / 13 = 92.3, 21 * 16 / 13 = 25.85 (rounded up), 211 * 16 / 13 = 259.7
  const FormModel odd = description::ScaleFormModel(form, 16);
  const auto* c = odd.Find("B");
  // Cutting off the fraction would give 25 for the height and 259 for the client width, so these
  // two values prove the rounding.
  EXPECT_EQ((std::vector<int>{17, 167, 92, 26, 260}), (std::vector<int>{c->left, c->top, c->width, c->height, odd.clientWidth}));
  // The result records the new text height, so its sizes and its TextHeight still belong together.
  EXPECT_EQ(16, odd.textHeight);
}

class FaultyVariant : public ::testing::TestWithParam<descriptiontest::DescriptionVariant> {};

TEST_P(FaultyVariant, StopsTheReadWithItsMessage) {
  try {
    ReadMainForm(descriptiontest::Apply(GetParam(), RealDescription()));
    FAIL() << "read without a failure";
  } catch (const EReadError& e) {
    EXPECT_EQ(descriptiontest::ExpectedMessage(GetParam(), RealDescription()), e.Message());
  }
}

INSTANTIATE_TEST_SUITE_P(Description, FaultyVariant, ::testing::ValuesIn(descriptiontest::FaultyVariants()),
                         &descriptiontest::VariantTestName);

class LoadingVariant : public ::testing::TestWithParam<descriptiontest::DescriptionVariant> {};

// The counterpart to the faulty variants: these alterations must be accepted, which guards against
// a reader that is too strict.
TEST_P(LoadingVariant, IsRead) {
  EXPECT_NO_THROW(ReadMainForm(descriptiontest::Apply(GetParam(), RealDescription())));
}

INSTANTIATE_TEST_SUITE_P(Description, LoadingVariant, ::testing::ValuesIn(descriptiontest::LoadingVariants()),
                         &descriptiontest::VariantTestName);

}  // namespace

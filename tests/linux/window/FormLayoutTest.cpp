/*
 * Checks the form layout code from description text to pixel values: how scaling to another text
 * height rounds, and that unsupported input raises EReadError.
 */
#include "linux/FormLayout.h"

#include <gtest/gtest.h>

#include "description/Exceptions.h"
#include "description/FormDescription.h"

namespace {

desktop::FormLayout Read(const std::string& text) { return desktop::ReadFormLayout(description::ParseFormDescription(text)); }

TEST(FormLayout, ScalingRoundsAsMulDivAndScalesTheClientSize) {
  desktop::FormLayout layout = Read(
      "object F: TF\n ClientWidth = 211\n ClientHeight = 171\n TextHeight = 13\n"
      " object B: TButton\n Left = 14\n Top = 136\n Width = 75\n Height = 21\n end\nend\n");
  // The text height goes from 13 to 26, so every value exactly doubles and rounding plays no part.
  const desktop::FormLayout scaled = desktop::ScaleFormLayout(layout, 26);
  EXPECT_EQ(422, scaled.clientWidth);
  EXPECT_EQ(342, scaled.clientHeight);
  const desktop::ControlLayout& b = scaled.Control("B");
  EXPECT_EQ((std::vector<int>{28, 272, 150, 42}), (std::vector<int>{b.left, b.top, b.width, b.height}));
  // 14 * 16 / 13 = 17.23, 75 * 16 / 13 = 92.3, 21 * 16 / 13 = 25.85 (rounded up), 211 * 16 / 13 = 259.7
  const desktop::FormLayout odd = desktop::ScaleFormLayout(layout, 16);
  // Top gives 136 * 16 / 13 = 167.4, rounded down to 167; with Height rounded up, both directions
  // are covered.
  const desktop::ControlLayout& c = odd.Control("B");
  EXPECT_EQ((std::vector<int>{17, 167, 92, 26, 260}), (std::vector<int>{c.left, c.top, c.width, c.height, odd.clientWidth}));
}

TEST(FormLayout, AnUnknownPropertyOrClassStopsTheRead) {
  // One case each for an unknown form property, an unknown control class, and a property not
  // accepted on a TLabel.
  EXPECT_THROW(Read("object F: TF\n Colour = 1\nend\n"), EReadError);
  EXPECT_THROW(Read("object F: TF\n object X: TCheckBox\n end\nend\n"), EReadError);
  EXPECT_THROW(Read("object F: TF\n object L: TLabel\n OnClick = X\n end\nend\n"), EReadError);
}

}  // namespace

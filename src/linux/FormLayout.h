#pragma once
// The form description read into plain values for a toolkit other than the Windows one: the form,
// its controls in the order of creation, and its timers. Positions are pixels at PixelsPerInch.

#include <set>
#include <string>
#include <vector>

#include "description/FormDescription.h"

namespace desktop {

struct ControlLayout {
  std::string name;
  std::string className;  // TPanel, TLabel, TButton, TListBox, TEdit
  std::string parent;     // the name of the parent object; the form's name for its own controls
  int left = 0, top = 0, width = 0, height = 0;
  std::string caption;  // Caption, or an edit box's Text: code page 1252 bytes
  bool enabled = true;
  int tabOrder = -1;    // -1: none given
  std::string onClick;  // handler name, empty when none is bound
};

struct TimerLayout {
  std::string name;
  bool enabled = true;
  int interval = 1000;
  std::string onTimer;
};

struct FormLayout {
  std::string name, className, caption;
  int left = 0, top = 0, clientWidth = 0, clientHeight = 0;
  bool singleBorder = false;
  std::set<std::string> borderIcons;
  std::string fontName;
  int fontHeight = 0;  // negative: the character height in pixels, as Windows gives a font's height
  int pixelsPerInch = 96, textHeight = 13;
  std::vector<ControlLayout> controls;
  std::vector<TimerLayout> timers;

  const ControlLayout& Control(const std::string& controlName) const;  // throws EReadError if absent
};

// Throws EReadError naming the line of an unknown class or property, or of a value of the wrong kind.
FormLayout ReadFormLayout(const description::ObjectDescription& root);

// Positions, sizes and the client size scaled by measured / TextHeight, rounded as MulDiv rounds;
// TextHeight becomes the measured height. Unchanged when they are equal.
FormLayout ScaleFormLayout(FormLayout layout, int measuredTextHeight);

}  // namespace desktop

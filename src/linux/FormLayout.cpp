/*
 * Turns a parsed form description into flat layout values and scales them to a measured text
 * height. ReadFormLayout takes the root's own properties first, then walks its children
 * depth-first, collecting controls and timers in two lists. Values that are kept pass through
 * helpers that check their kind, and the first thing that does not fit ends the read with an
 * EReadError. ScaleFormLayout is a separate step on the finished layout and works on its own copy.
 */
#include "linux/FormLayout.h"

#include <cstdint>

#include "description/Exceptions.h"

namespace desktop {
namespace {

using description::ObjectDescription;
using description::Property;
using description::PropertyValue;

[[noreturn]] void Fail(int line, const std::string& what) {
  throw EReadError("Form description, line " + std::to_string(line) + ": " + what);
}

// Returns a reference into the property itself, good only while the description lives. A wrong
// kind throws before the caller picks number, text or items.
const PropertyValue& Expect(const Property& property, PropertyValue::Kind kind, const char* what) {
  if (property.value.kind != kind) Fail(property.line, property.name + " needs " + what);
  return property.value;
}

int Number(const Property& property) {
  return static_cast<int>(Expect(property, PropertyValue::Kind::Number, "a number").number);
}

std::string Text(const Property& property) { return Expect(property, PropertyValue::Kind::Text, "a text").text; }

std::string Identifier(const Property& property) {
  return Expect(property, PropertyValue::Kind::Identifier, "a name").text;
}

bool Boolean(const Property& property) {
  const std::string word = Identifier(property);
  // Matched with case: "true" fails as well.
  if (word != "True" && word != "False") Fail(property.line, property.name + " needs True or False");
  return word == "True";
}

// Properties that only set the look, which the toolkit gives: accepted and not used.
bool IsLookOnly(const std::string& name) {
  // The value of such a property is never looked at, so any kind passes.
  return name == "Color" || name == "Font.Charset" || name == "Font.Color" || name == "Font.Style" ||
         name == "OldCreateOrder" || name == "ItemHeight";
}

// A property that is absent leaves the default of FormLayout, such as textHeight 13; of one given
// twice the later value stands.
void ReadForm(FormLayout& form, const ObjectDescription& root) {
  form.name = root.name;
  form.className = root.className;
  for (const Property& p : root.properties) {
    if (p.name == "Left") form.left = Number(p);
    else if (p.name == "Top") form.top = Number(p);
    else if (p.name == "ClientWidth") form.clientWidth = Number(p);
    else if (p.name == "ClientHeight") form.clientHeight = Number(p);
    else if (p.name == "Caption") form.caption = Text(p);
    else if (p.name == "BorderStyle") form.singleBorder = Identifier(p) == "bsSingle";
    else if (p.name == "BorderIcons") {
      const auto& items = Expect(p, PropertyValue::Kind::Set, "a set").items;
      form.borderIcons = std::set<std::string>(items.begin(), items.end());
    } else if (p.name == "Font.Name") form.fontName = Text(p);
    else if (p.name == "Font.Height") form.fontHeight = Number(p);
    else if (p.name == "PixelsPerInch") form.pixelsPerInch = Number(p);
    else if (p.name == "TextHeight") form.textHeight = Number(p);
    else if (!IsLookOnly(p.name)) Fail(p.line, p.name + " is not a property of " + root.className);
  }
}

bool IsControlClass(const std::string& className) {
  return className == "TPanel" || className == "TLabel" || className == "TButton" || className == "TListBox" ||
         className == "TEdit";
}

// Stricter than the form and the controls: look-only properties fail here too, and so does a
// position.
void ReadTimer(FormLayout& form, const ObjectDescription& object) {
  TimerLayout timer;
  timer.name = object.name;
  for (const Property& p : object.properties) {
    if (p.name == "Enabled") timer.enabled = Boolean(p);
    else if (p.name == "Interval") timer.interval = Number(p);
    else if (p.name == "OnTimer") timer.onTimer = Identifier(p);
    else Fail(p.line, p.name + " is not a property of TTimer");
  }
  form.timers.push_back(timer);
}

// Each control is stored before its children are read: a panel P holding button B, followed by
// label L, gives P, B, L. TabOrder is only recorded and does not change this order.
void ReadControls(FormLayout& form, const ObjectDescription& parent) {
  for (const ObjectDescription& object : parent.children) {
    // A timer inside a panel goes into the same form-wide list, with no parent noted.
    if (object.className == "TTimer") {
      if (!object.children.empty()) Fail(object.line, object.name + " cannot hold controls");
      ReadTimer(form, object);
      continue;
    }
    if (!IsControlClass(object.className)) Fail(object.line, "class " + object.className + " is unknown");
    ControlLayout control;
    control.name = object.name;
    control.className = object.className;
    // The link is a name, so it stays good while the vector grows and when the layout is copied.
    control.parent = parent.name;
    for (const Property& p : object.properties) {
      if (p.name == "Left") control.left = Number(p);
      else if (p.name == "Top") control.top = Number(p);
      else if (p.name == "Width") control.width = Number(p);
      else if (p.name == "Height") control.height = Number(p);
      else if ((p.name == "Caption" && object.className != "TEdit" && object.className != "TListBox") ||
               (p.name == "Text" && object.className == "TEdit"))
        control.caption = Text(p);  // an edit box's text stands where the other controls' caption does
      else if (p.name == "Enabled") control.enabled = Boolean(p);
      else if (p.name == "TabOrder" && object.className != "TLabel") control.tabOrder = Number(p);
      else if (p.name == "OnClick" && object.className == "TButton") control.onClick = Identifier(p);
      else if (!IsLookOnly(p.name)) Fail(p.line, p.name + " is not a property of " + object.className);
    }
    form.controls.push_back(control);
    if (!object.children.empty()) {
      // The control is already in the list here, but the throw discards the whole form with it.
      if (object.className != "TPanel") Fail(object.line, object.name + " cannot hold controls");
      ReadControls(form, object);
    }
  }
}

// As Windows' MulDiv: the exact quotient rounded half away from zero.
int MulDiv(int value, int multiplier, int divisor) {
  // 64 bits hold the product of any two ints, so only the final quotient has to fit an int.
  const std::int64_t product = static_cast<std::int64_t>(value) * multiplier;
  // Division truncates toward zero, so the half is added with the product's sign. With 16 over 13
  // the half is 6: 8 gives (128 + 6) / 13 = 10, and -8 gives -10. This needs a positive divisor,
  // which ScaleFormLayout ensures.
  const std::int64_t half = divisor / 2;
  return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

}  // namespace

// The first control of that name wins; the reference holds only until the controls vector changes
// or the layout goes.
const ControlLayout& FormLayout::Control(const std::string& controlName) const {
  for (const ControlLayout& control : controls)
    if (control.name == controlName) return control;
  throw EReadError("Form description: no control " + controlName);
}

FormLayout ReadFormLayout(const ObjectDescription& root) {
  FormLayout form;
  ReadForm(form, root);
  ReadControls(form, root);
  return form;
}

FormLayout ScaleFormLayout(FormLayout layout, int measuredTextHeight) {
  const int design = layout.textHeight;
  // A height of 0 or less on either side also returns the layout as it came, which keeps MulDiv's
  // divisor positive.
  if (design <= 0 || measuredTextHeight <= 0 || measuredTextHeight == design) return layout;
  // Position and size are rounded separately, so edges can shift by a pixel: from 13 to 16, left 5
  // and width 6 become 6 and 7, ending at 13, while an edge at 11 becomes 14. The form's own left
  // and top and its font height stay unscaled.
  for (ControlLayout& c : layout.controls) {
    c.left = MulDiv(c.left, measuredTextHeight, design);
    c.top = MulDiv(c.top, measuredTextHeight, design);
    c.width = MulDiv(c.width, measuredTextHeight, design);
    c.height = MulDiv(c.height, measuredTextHeight, design);
  }
  layout.clientWidth = MulDiv(layout.clientWidth, measuredTextHeight, design);
  layout.clientHeight = MulDiv(layout.clientHeight, measuredTextHeight, design);
  // With the new height recorded, a second call with the same measurement changes nothing.
  layout.textHeight = measuredTextHeight;
  return layout;
}

}  // namespace desktop

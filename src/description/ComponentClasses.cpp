/*
 * Turns the properties of a parsed form description into fields of component and form models, by
 * looking property names up in tables of setters. FindComponentClass gives a class's traits;
 * ReadComponentProperty then tries the class's own table, the windowed one and the control one, as
 * those traits allow. ReadFormProperty has a single table. These property lookups go through
 * SetThrough, whose false result tells the caller that the table lacks the name, while a setter
 * can throw EReadError for a value it refuses.
 */
#include "description/ComponentClasses.h"

#include <algorithm>

#include "description/Exceptions.h"
#include "description/PropertyValues.h"

namespace description {
namespace {

const ComponentClass componentClasses[] = {
    // name, control, windowed, tab stop
    {"TPanel", true, true, false},  {"TLabel", true, false, false}, {"TButton", true, true, true},
    {"TListBox", true, true, true}, {"TEdit", true, true, true},    {"TTimer", false, false, false},
};

// The setter is a plain function pointer, so instantiated templates such as SetNumber and lambdas
// without captures both fit; whatever else a setter needs must come in through context.
template <class Object, class Context>
struct PropertyRow {
  const char* name;
  void (*set)(Object& object, const Property& property, Context& context);
};

// Names are compared exactly, so "left" doesn't find "Left", and the first matching row wins.
// Count comes from the array, so a new row needs no other change.
template <class Object, class Context, std::size_t Count>
bool SetThrough(const PropertyRow<Object, Context> (&table)[Count], Object& object, const Property& property,
                Context& context) {
  for (const auto& row : table) {
    if (property.name == row.name) {
      row.set(object, property, context);
      return true;
    }
  }
  return false;
}

std::string Method(const Property& property, const FormClass& formClass) {
  std::string name = IdentifierOf(property);
  const auto& methods = formClass.methods;
  if (std::find(methods.begin(), methods.end(), name) == methods.end())
    throw EReadError("Ereignisbehandlung " + name + " ist keine Methode des Formulars");
  return name;
}

// Setters of a field from a value of the kind it takes.
template <auto Member, class Object, class Context>
void SetNumber(Object& object, const Property& property, Context&) {
  object.*Member = static_cast<int>(NumberOf(property));
}
template <auto Member, class Object, class Context>
void SetText(Object& object, const Property& property, Context&) {
  object.*Member = TextOf(property);
}
template <auto Member, class Object, class Context>
void SetBoolean(Object& object, const Property& property, Context&) {
  object.*Member = BooleanOf(property);
}

using C = ComponentModel;
using X = PropertyContext;
using Row = PropertyRow<C, X>;

const Row controlProperties[] = {
    {"Left", &SetNumber<&C::left, C, X>},       {"Top", &SetNumber<&C::top, C, X>},
    {"Width", &SetNumber<&C::width, C, X>},     {"Height", &SetNumber<&C::height, C, X>},
    {"Caption", &SetText<&C::caption, C, X>},   {"Enabled", &SetBoolean<&C::enabled, C, X>},
};

const Row windowedProperties[] = {
    {"TabOrder",
     [](C&, const Property& p, X& x) {
       // The place depends on siblings not known here, so the number is only recorded.
       // tabOrderGiven tells a TabOrder of 0 from none at all.
       x.tabOrder = NumberOf(p);
       x.tabOrderGiven = true;
     }},
    {"TabStop", &SetBoolean<&C::tabStop, C, X>},
};

const Row buttonProperties[] = {
    {"OnClick", [](C& c, const Property& p, X& x) { c.onClick = Method(p, x.formClass); }},
};
const Row listBoxProperties[] = {{"ItemHeight", &SetNumber<&C::itemHeight, C, X>}};
// An edit box's text is its caption.
const Row editProperties[] = {{"Text", &SetText<&C::caption, C, X>}};
// A timer is no control, so controlProperties is never tried for it: Enabled needs its own row
// here, and Left or Caption is refused.
const Row timerProperties[] = {
    {"Enabled", &SetBoolean<&C::enabled, C, X>},
    {"Interval", &SetNumber<&C::interval, C, X>},
    {"OnTimer", [](C& c, const Property& p, X& x) { c.onTimer = Method(p, x.formClass); }},
};

// TPanel and TLabel have no table of their own and get false here, which sends the caller on to
// the shared tables.
bool ReadOwnProperty(ComponentModel& c, const Property& p, PropertyContext& x) {
  if (c.className == "TButton") return SetThrough(buttonProperties, c, p, x);
  if (c.className == "TListBox") return SetThrough(listBoxProperties, c, p, x);
  if (c.className == "TEdit") return SetThrough(editProperties, c, p, x);
  if (c.className == "TTimer") return SetThrough(timerProperties, c, p, x);
  return false;
}

// Fills the Context parameter for forms, whose setters need nothing beside the form, so that
// SetThrough serves both kinds of object.
struct NoContext {};
using F = FormModel;
using N = NoContext;
using FormRow = PropertyRow<F, N>;

const NamedFlag borderIcons[] = {{"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize}, {"biMaximize", biMaximize}};
const NamedFlag fontStyles[] = {
    {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}};

const FormRow formProperties[] = {
    // Of a control's properties a form takes only its place and its caption; their other ones
    // (Width, TabOrder, ...) are no form's.
    {"Left", &SetNumber<&F::left, F, N>}, {"Top", &SetNumber<&F::top, F, N>}, {"Caption", &SetText<&F::caption, F, N>},
    {"ClientWidth", &SetNumber<&F::clientWidth, F, N>}, {"ClientHeight", &SetNumber<&F::clientHeight, F, N>},
    {"PixelsPerInch", &SetNumber<&F::pixelsPerInch, F, N>}, {"TextHeight", &SetNumber<&F::textHeight, F, N>},
    {"Scaled", &SetBoolean<&F::scaled, F, N>},
    // No handler of its own: nothing to order.
    {"OldCreateOrder", [](F&, const Property& p, N&) { BooleanOf(p); }},
    {"BorderStyle",
     [](F& f, const Property& p, N&) {
       const std::string style = IdentifierOf(p);
       if (style != "bsSingle" && style != "bsSizeable")
         throw EReadError("BorderStyle " + style + " wird nicht unterst\xFCtzt");
       f.singleBorder = style == "bsSingle";
     }},
    {"BorderIcons",
     [](F& f, const Property& p, N&) { f.borderIcons = FlagsOf(p, borderIcons, " wird nicht unterst\xFCtzt"); }},
    // The window paints the button face colour, in the system's colour for window text.
    {"Color", [](F&, const Property& p, N&) { RequireOnly(p, "clBtnFace"); }},
    {"Font.Name", [](F& f, const Property& p, N&) { f.font.name = TextOf(p); }},
    {"Font.Height", [](F& f, const Property& p, N&) { f.font.height = static_cast<int>(NumberOf(p)); }},
    {"Font.Charset", [](F&, const Property& p, N&) { RequireOnly(p, "DEFAULT_CHARSET"); }},
    {"Font.Color", [](F&, const Property& p, N&) { RequireOnly(p, "clWindowText"); }},
    {"Font.Style", [](F& f, const Property& p, N&) { f.font.style |= FlagsOf(p, fontStyles, " ist unbekannt"); }},
};

}  // namespace

// The pointer leads into a static table, so callers may keep it and must not free it.
const ComponentClass* FindComponentClass(const std::string& name) {
  for (const ComponentClass& candidate : componentClasses)
    if (name == candidate.name) return &candidate;
  return nullptr;
}

bool ReadComponentProperty(ComponentModel& component, const ComponentClass& componentClass, const Property& property,
                           PropertyContext& context) {
  // For a TButton's Left, buttonProperties and windowedProperties have no such row and
  // controlProperties sets it. For a TLabel's TabOrder, windowed is false and controlProperties
  // lacks the name, so the result is false.
  return ReadOwnProperty(component, property, context) ||
         (componentClass.windowed && SetThrough(windowedProperties, component, property, context)) ||
         (componentClass.control && SetThrough(controlProperties, component, property, context));
}

bool ReadFormProperty(FormModel& form, const Property& property) {
  NoContext none;
  return SetThrough(formProperties, form, property, none);
}

}  // namespace description

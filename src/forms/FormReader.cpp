/*
 * Turns a form's model into live components in two passes. The first creates each component, names
 * it, binds it to the form's field and places it if it is a control. The second gives the windowed
 * controls their tab places. Parents are looked up by name among the components that exist so far,
 * so the model has to list a parent before its children. The resource loader at the end is
 * independent of this and returns raw bytes.
 */
#include "forms/FormReader.h"

#include <windows.h>

#include <algorithm>

#include "description/Exceptions.h"
#include "forms/Button.h"
#include "forms/Edit.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/Panel.h"
#include "forms/Timer.h"

namespace forms {
namespace {

using description::ComponentModel;

template <class T>
T* Create(TForm& form) {
  return new T(&form);
}

// A class name that matches none of the five tests ends as a TTimer, so a new component class
// needs its own branch above that point.
TComponent* CreateComponent(TForm& form, const ComponentModel& model, const ReadContext& context) {
  if (model.className == "TPanel") return Create<TPanel>(form);
  if (model.className == "TLabel") return Create<TLabel>(form);
  if (model.className == "TListBox") {
    auto* listBox = Create<TListBox>(form);
    listBox->ItemHeight = model.itemHeight;
    return listBox;
  }
  if (model.className == "TEdit") return Create<TEdit>(form);
  if (model.className == "TButton") {
    auto* button = Create<TButton>(form);
    if (!model.onClick.empty()) button->OnClick = context.Method(model.onClick);
    return button;
  }
  // The timer's properties in the order Enabled, Interval, OnTimer: disabled first, it never runs
  // while the form is read.
  auto* timer = Create<TTimer>(form);
  // SetOnTimer comes last because UpdateTimer starts nothing without a handler. With enabled true
  // and interval 500, the first two calls start no system timer, and the third starts it once with
  // 500 ms.
  timer->SetEnabled(model.enabled);
  timer->SetInterval(static_cast<std::uint32_t>(model.interval));
  if (!model.onTimer.empty()) timer->SetOnTimer(context.Method(model.onTimer));
  return timer;
}

void PlaceControl(TControl& control, const ComponentModel& model, TWinControl& parent) {
  // The parent comes first because a label measures its caption only once it can find a font, and
  // fonts are passed down through the parents.
  control.SetParent(&parent);
  control.SetBounds(model.left, model.top, model.width, model.height);
  control.SetCaption(model.caption);  // after the size: a label sizes itself to its caption
  control.SetEnabled(model.enabled);
  if (auto* windowed = dynamic_cast<TWinControl*>(&control)) windowed->TabStop = model.tabStop;
}

}  // namespace

void ReadComponents(TForm& form, const description::FormModel& model, const ReadContext& context) {
  std::vector<std::pair<const ComponentModel*, TWinControl*>> windowed;
  for (const ComponentModel& c : model.components) {
    TComponent* component = CreateComponent(form, c, context);
    component->SetName(c.name);
    context.AssignField(c.name, component);
    if (auto* control = dynamic_cast<TControl*>(component)) {
      // The form itself is matched by the model's name; other parents are found by the name that
      // SetName gave them in an earlier round.
      TComponent* parent = c.parent == model.name ? &form : form.FindComponent(c.parent);
      PlaceControl(*control, c, *dynamic_cast<TWinControl*>(parent));
      if (auto* windowedControl = dynamic_cast<TWinControl*>(control)) windowed.emplace_back(&c, windowedControl);
    }
  }
  // Each parent's tab order as the model gives it: every place taken in turn from the first.
  std::stable_sort(windowed.begin(), windowed.end(),
                   [](const auto& a, const auto& b) { return a.first->tabPosition < b.first->tabPosition; });
  // Ascending order keeps the places already given. Siblings A, B, C with positions 2, 0, 1 start
  // as [A, B, C]; B to 0 gives [B, A, C], C to 1 gives [B, C, A], and A to 2 stays last.
  for (const auto& [c, control] : windowed) control->SetTabOrder(c->tabPosition);
}

std::string LoadDescriptionResource(const char* name) {
  HRSRC resource = FindResourceA(nullptr, name, MAKEINTRESOURCEA(10));  // RT_RCDATA
  HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) throw EReadError(std::string("Ressource ") + name + " nicht gefunden");
  // The size is passed explicitly because resource data carries no terminating zero of its own and
  // may contain zero bytes.
  return std::string(static_cast<const char*>(bytes), SizeofResource(nullptr, resource));
}

}  // namespace forms

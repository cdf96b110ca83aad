#pragma once
// The classes that a form description may create, and the table of properties of each, as the
// component layer gives them: a class takes its own properties and those of the classes it derives
// from (a button's OnClick, a windowed control's TabOrder, every control's Left).

#include <string>

#include "description/FormModel.h"

namespace description {

struct ComponentClass {
  const char* name;
  bool control;        // has a place on a parent
  bool windowed;       // has a window of its own, in which it may hold controls, and a place in its
                       // parent's tab order
  bool tabStop;        // TabStop unless the description says otherwise
};

const ComponentClass* FindComponentClass(const std::string& name);  // null when unknown

// What setting a component's properties learns beside the component itself.
struct PropertyContext {
  const FormClass& formClass;  // for the handlers that events name
  bool tabOrderGiven = false;
  long tabOrder = 0;
};

// Sets the property through the tables of the component's class; false when none has it.
bool ReadComponentProperty(ComponentModel& component, const ComponentClass& componentClass, const Property& property,
                           PropertyContext& context);
// The form's own properties: the form's table and, of a control's, only its place and caption.
bool ReadFormProperty(FormModel& form, const Property& property);

}  // namespace description

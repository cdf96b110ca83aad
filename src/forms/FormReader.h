#pragma once
// Building a form's components from its model (description/FormModel.h): they are created in the
// model's order, bound to the form's fields by name, placed on their parents in the model's tab
// order, and given the model's properties; event properties name handler methods of the form.

#include <string>

#include "description/Events.h"
#include "description/FormModel.h"

class TComponent;
class TForm;

namespace forms {

// What a form class offers its model: its fields and its handler methods, by name. The model has
// checked the names and the fields' classes.
class ReadContext {
 public:
  virtual TNotifyEvent Method(const std::string& name) const = 0;
  // Sets the form's field of that name, if it has one.
  virtual void AssignField(const std::string& name, TComponent* component) const = 0;

 protected:
  ~ReadContext() = default;
};

// Creates the model's components on the form; the form's own properties are the form's to take.
void ReadComponents(TForm& form, const description::FormModel& model, const ReadContext& context);

// The bytes of an RCDATA resource of the program.
std::string LoadDescriptionResource(const char* name);

}  // namespace forms

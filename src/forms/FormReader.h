#pragma once
// Reading a form description onto a form: its objects are created in order, bound to the form's
// fields by name, and their properties set; event properties name handler methods of the form.
// An unknown class, property or handler stops the read with EReadError, and so does a field of the
// form that no object of the description sets.

#include <string>
#include <vector>

#include "forms/Events.h"
#include "forms/FormDescription.h"

class TComponent;
class TForm;

namespace forms {

// What a form class offers its description: its fields and its handler methods, by name.
class ReadContext {
 public:
  virtual TNotifyEvent Method(const std::string& name) const = 0;  // throws EReadError when unknown
  // Sets the form's field of that name, if it has one.
  virtual void AssignField(const std::string& name, TComponent* component) const = 0;
  // The first field that no object of the description has set; empty when every one is set.
  virtual std::string UnsetField() const = 0;

 protected:
  ~ReadContext() = default;
};

long NumberOf(const Property& property);
bool BooleanOf(const Property& property);
std::string TextOf(const Property& property);
std::string IdentifierOf(const Property& property);
const std::vector<std::string>& SetOf(const Property& property);

// Creates the objects below the description's root on the form and sets their properties; the
// root's own properties go to the form.
void ReadComponents(TForm& form, const ObjectDescription& root, const ReadContext& context);

// The bytes of an RCDATA resource of the program.
std::string LoadDescriptionResource(const char* name);

}  // namespace forms

#pragma once
// Reading a form description onto a form: its objects are created in order, bound to the form's
// fields by name, and their properties set; event properties name handler methods of the form.
// An unknown class, property or handler stops the read with EReadError, and so does a field of the
// form that no object of the description sets.

#include <cstddef>
#include <string>
#include <vector>

#include "description/Events.h"
#include "description/FormDescription.h"

class TComponent;
class TForm;

namespace forms {

using description::ObjectDescription;
using description::Property;
using description::PropertyValue;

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

// One row of a class's property table: the name in the description and what sets it, in the same
// shape as a form's table of published fields.
template <class Object>
struct PropertySetter {
  const char* name;
  void (*set)(Object& object, const Property& property, const ReadContext& context);
};

// Sets the property through the row of its name; false when the table has none.
template <class Object, std::size_t Count>
bool SetProperty(const PropertySetter<Object> (&table)[Count], Object& object, const Property& property,
                 const ReadContext& context) {
  for (const PropertySetter<Object>& row : table) {
    if (property.name == row.name) {
      row.set(object, property, context);
      return true;
    }
  }
  return false;
}

// One element that a set property may name, and its flag.
struct NamedFlag {
  const char* name;
  unsigned flag;
};

long NumberOf(const Property& property);
bool BooleanOf(const Property& property);
std::string TextOf(const Property& property);
std::string IdentifierOf(const Property& property);
const std::vector<std::string>& SetOf(const Property& property);
// The flags of the elements that a set names. An element not in the table stops the read with
// EReadError "<property> <element><unknown>".
unsigned FlagsOf(const Property& property, const NamedFlag* names, std::size_t count, const char* unknown);
template <std::size_t Count>
unsigned FlagsOf(const Property& property, const NamedFlag (&names)[Count], const char* unknown) {
  return FlagsOf(property, names, Count, unknown);
}

// Creates the objects below the description's root on the form and sets their properties; the
// root's own properties go to the form.
void ReadComponents(TForm& form, const ObjectDescription& root, const ReadContext& context);

// The bytes of an RCDATA resource of the program.
std::string LoadDescriptionResource(const char* name);

}  // namespace forms

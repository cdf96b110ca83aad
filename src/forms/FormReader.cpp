#include "forms/FormReader.h"

#include <windows.h>

#include "forms/Button.h"
#include "forms/Edit.h"
#include "description/Exceptions.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/Panel.h"
#include "forms/Timer.h"

namespace forms {
namespace {

struct ComponentClass {
  const char* name;
  TComponent* (*create)(TComponent* owner);
};

template <class T>
TComponent* Create(TComponent* owner) {
  return new T(owner);
}

const ComponentClass componentClasses[] = {
    {"TPanel", &Create<TPanel>}, {"TLabel", &Create<TLabel>}, {"TButton", &Create<TButton>},
    {"TListBox", &Create<TListBox>}, {"TEdit", &Create<TEdit>}, {"TTimer", &Create<TTimer>},
};

[[noreturn]] void Fail(const Property& property, const std::string& what) {
  throw EReadError(description::DescriptionLine(property.line) + property.name + " " + what);
}

const PropertyValue& Expect(const Property& property, PropertyValue::Kind kind, const char* what) {
  if (property.value.kind != kind) Fail(property, std::string("erwartet ") + what);
  return property.value;
}

void ReadProperties(TComponent& component, const ObjectDescription& description, const ReadContext& context) {
  for (const Property& property : description.properties)
    if (!component.ReadProperty(property, context)) Fail(property, "ist keine Eigenschaft von " + description.className);
}

void ReadChildren(TForm& form, TComponent* parent, const ObjectDescription& description, const ReadContext& context) {
  for (const ObjectDescription& child : description.children) {
    const ComponentClass* componentClass = nullptr;
    for (const ComponentClass& candidate : componentClasses)
      if (child.className == candidate.name) componentClass = &candidate;
    if (!componentClass)
      throw EReadError(description::DescriptionLine(child.line) + "Klasse " + child.className + " ist unbekannt");
    TComponent* component = componentClass->create(&form);
    component->SetName(child.name);
    context.AssignField(child.name, component);
    if (auto* control = dynamic_cast<TControl*>(component)) {
      auto* parentControl = dynamic_cast<TWinControl*>(parent);
      if (!parentControl)
        throw EReadError(description::DescriptionLine(child.line) + child.name + " braucht ein \xFC" "bergeordnetes Fenster");
      control->SetParent(parentControl);
    }
    ReadProperties(*component, child, context);
    ReadChildren(form, component, child, context);
  }
}

}  // namespace

long NumberOf(const Property& property) { return Expect(property, PropertyValue::Kind::Number, "eine Zahl").number; }

bool BooleanOf(const Property& property) {
  const std::string& word = Expect(property, PropertyValue::Kind::Identifier, "True oder False").text;
  if (word == "True") return true;
  if (word == "False") return false;
  Fail(property, "erwartet True oder False");
}

std::string TextOf(const Property& property) { return Expect(property, PropertyValue::Kind::Text, "einen Text").text; }

std::string IdentifierOf(const Property& property) {
  return Expect(property, PropertyValue::Kind::Identifier, "einen Namen").text;
}

const std::vector<std::string>& SetOf(const Property& property) {
  return Expect(property, PropertyValue::Kind::Set, "eine Menge").items;
}

unsigned FlagsOf(const Property& property, const NamedFlag* names, std::size_t count, const char* unknown) {
  unsigned flags = 0;
  for (const std::string& element : SetOf(property)) {
    const NamedFlag* found = nullptr;
    for (std::size_t i = 0; i < count; ++i)
      if (element == names[i].name) found = &names[i];
    if (!found) throw EReadError(property.name + " " + element + unknown);
    flags |= found->flag;
  }
  return flags;
}

void ReadComponents(TForm& form, const ObjectDescription& root, const ReadContext& context) {
  form.SetName(root.name);
  ReadProperties(form, root, context);
  ReadChildren(form, &form, root, context);
  const std::string unset = context.UnsetField();
  if (!unset.empty()) throw EReadError("Feld " + unset + " wird von der Formularbeschreibung nicht gesetzt");
}

std::string LoadDescriptionResource(const char* name) {
  HRSRC resource = FindResourceA(nullptr, name, MAKEINTRESOURCEA(10));  // RT_RCDATA
  HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) throw EReadError(std::string("Ressource ") + name + " nicht gefunden");
  return std::string(static_cast<const char*>(bytes), SizeofResource(nullptr, resource));
}

}  // namespace forms

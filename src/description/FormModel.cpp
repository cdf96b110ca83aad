/*
 * Builds a FormModel from a parsed description and checks it against the form class. ReadFormModel
 * compares the class names, then ModelReader sets the form's properties, walks the nested objects
 * depth first into one flat components list, and at the end demands that each field of the form
 * class was set. Nesting survives as the parent's name and, for windowed controls, as tabPosition.
 * A fault found here throws EReadError, so no half-read model is returned.
 */
#include "description/FormModel.h"

#include <algorithm>
#include <map>

#include "description/ComponentClasses.h"
#include "description/Exceptions.h"

namespace description {
namespace {

class ModelReader {
 public:
  ModelReader(FormModel& form, const FormClass& formClass) : form_(form), formClass_(formClass), set_(formClass.fields.size()) {}

  void ReadForm(const ObjectDescription& root) {
    form_.name = root.name;
    form_.className = root.className;
    for (const Property& property : root.properties)
      if (!ReadFormProperty(form_, property)) NoSuchProperty(property, root.className);
    ReadChildren(root, true);
    // This can be tested only after the whole tree is read, since a field's object may be nested
    // at any depth.
    for (std::size_t i = 0; i < set_.size(); ++i)
      if (!set_[i]) throw EReadError("Feld " + formClass_.fields[i].name + " wird von der Formularbeschreibung nicht gesetzt");
  }

 private:
  [[noreturn]] static void NoSuchProperty(const Property& property, const std::string& className) {
    throw EReadError(DescriptionLine(property.line) + property.name + " ist keine Eigenschaft von " + className);
  }

  void ReadChildren(const ObjectDescription& parent, bool parentIsWindowed) {
    for (const ObjectDescription& child : parent.children) {
      const ComponentClass* componentClass = FindComponentClass(child.className);
      if (!componentClass)
        throw EReadError(DescriptionLine(child.line) + "Klasse " + child.className + " ist unbekannt");
      CheckField(child);
      // A TLabel can't hold a TButton, as it has no window; a TTimer passes under any parent
      // because it isn't a control.
      if (componentClass->control && !parentIsWindowed)
        throw EReadError(DescriptionLine(child.line) + child.name + " braucht ein \xFC" "bergeordnetes Fenster");
      ComponentModel component;
      component.name = child.name;
      component.className = child.className;
      component.parent = parent.name;
      component.line = child.line;
      // Set before the properties are read, so that a TabStop in the description overrides the
      // class's default.
      component.tabStop = componentClass->tabStop;
      PropertyContext context{formClass_};
      for (const Property& property : child.properties)
        if (!ReadComponentProperty(component, *componentClass, property, context)) NoSuchProperty(property, child.className);
      form_.components.push_back(component);
      if (componentClass->windowed) PlaceInTabOrder(form_.components.size() - 1, context);
      ReadChildren(child, componentClass->windowed);
    }
  }

  // The published field of the object's name, if the form has one, takes it: it must be of the
  // field's class.
  void CheckField(const ObjectDescription& object) {
    for (std::size_t i = 0; i < formClass_.fields.size(); ++i) {
      // An object whose name matches no field is accepted and simply sets nothing.
      if (formClass_.fields[i].name != object.name) continue;
      if (formClass_.fields[i].className != object.className)
        throw EReadError("Feld " + object.name + " hat eine andere Klasse");
      set_[i] = true;
    }
  }

  // A windowed control joins the end of its parent's tab order; a TabOrder moves it to that place
  // among the siblings that are there by then, at most to the end.
  void PlaceInTabOrder(std::size_t index, const PropertyContext& context) {
    // Holds indices, not pointers, because components grows and may move its elements.
    std::vector<std::size_t>& order = tabOrders_[form_.components[index].parent];
    if (context.tabOrderGiven) {
      // With siblings A and B in place, TabOrder 0 gives new, A, B, and TabOrder 7 is clamped to
      // 2, the end.
      const long place = std::clamp(context.tabOrder, 0L, static_cast<long>(order.size()));
      order.insert(order.begin() + place, index);
    } else {
      order.push_back(index);
    }
    // An insertion shifts the siblings behind it, so all positions under this parent are written
    // again.
    for (std::size_t i = 0; i < order.size(); ++i) form_.components[order[i]].tabPosition = static_cast<int>(i);
  }

  FormModel& form_;
  const FormClass& formClass_;
  std::vector<bool> set_;  // which published fields an object has set so far
  std::map<std::string, std::vector<std::size_t>> tabOrders_;  // by parent: components in tab order
};

}  // namespace

const ComponentModel* FormModel::Find(const std::string& componentName) const {
  // The pointer is good only until components changes.
  for (const ComponentModel& component : components)
    if (component.name == componentName) return &component;
  return nullptr;
}

FormModel ReadFormModel(const ObjectDescription& root, const FormClass& formClass) {
  if (root.className != formClass.className)
    throw EReadError("Formularbeschreibung " + formClass.descriptionName + " beschreibt " + root.className);
  FormModel form;
  ModelReader(form, formClass).ReadForm(root);
  return form;
}

}  // namespace description

#pragma once
// The published fields and handler methods of a form class, by name, for its form description:
//
//   const forms::Published<TMainForm>::Field fields[] = {{"StartButton", &forms::Assign<&TMainForm::StartButton>}};
//   const forms::Published<TMainForm>::Handler handlers[] = {{"StartButtonClick", &TMainForm::StartButtonClick}};

#include <string>

#include "description/Exceptions.h"
#include "forms/FormReader.h"

namespace forms {

template <class Member>
struct FieldTraits;
template <class Form, class Component>
struct FieldTraits<Component* Form::*> {
  using FormType = Form;
  using ComponentType = Component;
};

// Sets a form's field to the component of that name, which must be of the field's class.
template <auto Member>
void Assign(typename FieldTraits<decltype(Member)>::FormType& form, TComponent* component) {
  using Component = typename FieldTraits<decltype(Member)>::ComponentType;
  auto* typed = dynamic_cast<Component*>(component);
  if (!typed) throw EReadError("Feld " + component->Name() + " hat eine andere Klasse");
  form.*Member = typed;
}

template <class Form>
class Published final : public ReadContext {
 public:
  struct Field {
    const char* name;
    void (*assign)(Form& form, TComponent* component);
  };
  struct Handler {
    const char* name;
    void (Form::*method)(TObject* sender);
  };

  template <std::size_t FieldCount, std::size_t HandlerCount>
  Published(Form& form, const Field (&fields)[FieldCount], const Handler (&handlers)[HandlerCount])
      : form_(form),
        fields_(fields),
        fieldCount_(FieldCount),
        handlers_(handlers),
        handlerCount_(HandlerCount) {}

  // The model has checked that the description names only methods of the form.
  TNotifyEvent Method(const std::string& name) const override {
    for (std::size_t i = 0; i < handlerCount_; ++i) {
      if (name == handlers_[i].name) {
        Form* form = &form_;
        const auto method = handlers_[i].method;
        return [form, method](TObject* sender) { (form->*method)(sender); };
      }
    }
    return {};
  }

  void AssignField(const std::string& name, TComponent* component) const override {
    for (std::size_t i = 0; i < fieldCount_; ++i)
      if (name == fields_[i].name) fields_[i].assign(form_, component);
  }

 private:
  Form& form_;
  const Field* fields_;
  std::size_t fieldCount_;
  const Handler* handlers_;
  std::size_t handlerCount_;
};

}  // namespace forms

/*
 * Turns parsed property values into C++ types behind a single check of the kind. Each reader goes
 * through Expect, directly or by way of another reader, so a value of the wrong kind throws before
 * its content is looked at. FlagsOf builds on SetOf and RequireOnly on IdentifierOf.
 */
#include "description/PropertyValues.h"

#include "description/Exceptions.h"

namespace description {
namespace {

const PropertyValue& Expect(const Property& property, PropertyValue::Kind kind, const char* what) {
  if (property.value.kind != kind)
    throw EReadError(DescriptionLine(property.line) + property.name + " erwartet " + what);
  return property.value;
}

}  // namespace

long NumberOf(const Property& property) { return Expect(property, PropertyValue::Kind::Number, "eine Zahl").number; }

bool BooleanOf(const Property& property) {
  const std::string& word = Expect(property, PropertyValue::Kind::Identifier, "True oder False").text;
  // The kind check lets any identifier through, so the word is compared too, case included: "true"
  // throws.
  if (word != "True" && word != "False")
    throw EReadError(DescriptionLine(property.line) + property.name + " erwartet True oder False");
  return word == "True";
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
    // Or-ing makes order and repeats irrelevant: with fsBold as 1 and fsItalic as 2, [fsItalic,
    // fsBold, fsItalic] gives 3. An empty set gives 0.
    flags |= found->flag;
  }
  return flags;
}

void RequireOnly(const Property& property, const char* only) {
  if (IdentifierOf(property) != only) throw EReadError(property.name + " unterst\xFCtzt nur " + only);
}

}  // namespace description

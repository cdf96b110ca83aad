#pragma once
// A property's value read as what its class expects; a value of another kind stops the read with
// EReadError naming the line: "Formularbeschreibung, Zeile 5: Left erwartet eine Zahl".

#include <cstddef>
#include <string>
#include <vector>

#include "description/FormDescription.h"

namespace description {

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
// A property of which the form offers one value only, for instance the colour the window paints:
// any other stops the read, naming the one.
void RequireOnly(const Property& property, const char* only);

}  // namespace description

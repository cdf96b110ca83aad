// Prints the objects of a form description, one line each, for the test scripts:
//
//   name class parent left top width height text
//
// in the order in which their descriptions end (children before their parent). Positions are the
// description's own, relative to the parent's client area; for the form its place and client size.
// "-" stands for a value the object does not give, and for the form's parent; the text (Caption or
// Text, as the program reads it: quoted quotes and #nnn codes resolved) comes last and may hold
// blanks. Reads the file named on the command line; exits with 1 and the read error otherwise.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "description/Exceptions.h"
#include "description/FormDescription.h"

namespace {

void Print(const description::ObjectDescription& object, const std::string& parent) {
  for (const description::ObjectDescription& child : object.children) Print(child, object.name);
  std::string left = "-", top = "-", width = "-", height = "-", text;
  for (const description::Property& property : object.properties) {
    const description::PropertyValue& value = property.value;
    const std::string number = std::to_string(value.number);
    if (property.name == "Left") left = number;
    else if (property.name == "Top") top = number;
    else if (property.name == "Width" || property.name == "ClientWidth") width = number;
    else if (property.name == "Height" || property.name == "ClientHeight") height = number;
    else if ((property.name == "Caption" || property.name == "Text") && value.kind == description::PropertyValue::Kind::Text)
      text = value.text;
  }
  std::cout << object.name << ' ' << object.className << ' ' << (parent.empty() ? "-" : parent) << ' ' << left << ' '
            << top << ' ' << width << ' ' << height << ' ' << text << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: describe_form <form description>\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::cerr << "describe_form: cannot read " << argv[1] << "\n";
    return 2;
  }
  std::ostringstream text;
  text << file.rdbuf();
  try {
    Print(description::ParseFormDescription(text.str()), "");
  } catch (const Exception& error) {
    std::cerr << "describe_form: " << error.Message() << "\n";
    return 1;
  }
  return 0;
}

#pragma once
// The form description read into a model of the form: the form's own properties and its components
// in the order of creation, each with the properties of its class, checked against the form
// class's published fields and handler methods. Both programs build their windows from it, so a
// description that one refuses the other refuses too, with the same text.

#include <string>
#include <vector>

#include "description/FormDescription.h"

namespace description {

// What the form class publishes: its fields with their classes, and its handler methods.
struct PublishedField {
  std::string name;
  std::string className;
};
struct FormClass {
  std::string descriptionName;  // the name the description goes by: TMAINFORM
  std::string className;        // the class that its root object must have: TMainForm
  std::vector<PublishedField> fields;
  std::vector<std::string> methods;
};

enum : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
enum : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A component of the form: a control (TPanel, TLabel, TButton, TListBox, TEdit) or a timer.
struct ComponentModel {
  std::string name;
  std::string className;
  std::string parent;  // the object it is described in: the form's name for the form's own
  int line = 0;
  int left = 0, top = 0, width = 0, height = 0;  // pixels at the form's PixelsPerInch
  std::string caption;                          // Caption, or an edit box's Text: code page 1252 bytes
  bool enabled = true;                          // a timer's Enabled too
  bool tabStop = false;                         // the class's own unless TabStop says otherwise
  int tabPosition = -1;  // the place in its parent's tab order; -1 for what has none (TLabel, TTimer)
  int itemHeight = 16;
  std::string onClick;  // handler names, empty when none is bound
  int interval = 1000;
  std::string onTimer;

  bool IsControl() const { return className != "TTimer"; }
};

struct FontModel {
  std::string name = "Tahoma";
  int height = -11;  // negative: the character height in pixels
  unsigned style = 0;  // fsBold ... fsStrikeOut
};

struct FormModel {
  std::string name, className, caption;
  int left = 0, top = 0, clientWidth = 0, clientHeight = 0;
  int pixelsPerInch = 96;  // the resolution the description was made for
  int textHeight = 13;     // the height of "0" in the form's font at that resolution
  bool scaled = true;
  bool singleBorder = false;  // bsSingle: a fixed frame
  unsigned borderIcons = biSystemMenu | biMinimize | biMaximize;
  FontModel font;
  std::vector<ComponentModel> components;  // in the order of creation

  const ComponentModel* Find(const std::string& componentName) const;  // null when there is none
};

// Throws EReadError naming the first fault in the order of the description: a root of another
// class, an unknown class or property, a value of the wrong kind or one that is not supported, a
// control outside a form or panel, a field of another class, an unknown handler; and at the end a
// published field that no object sets.
FormModel ReadFormModel(const ObjectDescription& root, const FormClass& formClass);

}  // namespace description

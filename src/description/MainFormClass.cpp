/*
 * Expands the header's two lists once, on the first call, into a string table that each later call
 * returns by reference.
 */
#include "description/MainFormClass.h"

namespace description {

const FormClass& MainFormClass() {
#define MORVANE_FIELD_NAME(name, className) {#name, #className},
#define MORVANE_METHOD_NAME(name) #name,
  static const FormClass mainForm = {
      "TMAINFORM",
      "TMainForm",
      {MORVANE_MAINFORM_FIELDS(MORVANE_FIELD_NAME)},
      {MORVANE_MAINFORM_METHODS(MORVANE_METHOD_NAME)},
  };
#undef MORVANE_FIELD_NAME
#undef MORVANE_METHOD_NAME
  return mainForm;
}

}  // namespace description

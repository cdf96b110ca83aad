/*
 * Holds the one replaceable set of system calls that its callers share.
 */
#include "forms/Win32Calls.h"

namespace forms {

Win32Calls& Calls() {
  static Win32Calls calls;
  return calls;
}

}  // namespace forms

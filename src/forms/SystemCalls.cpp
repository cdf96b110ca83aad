/*
 * Keeps one shared, changeable set of system call pointers, built on first use.
 */
#include "forms/SystemCalls.h"

namespace forms {

SystemCalls& Calls() {
  static SystemCalls calls;
  return calls;
}

}  // namespace forms

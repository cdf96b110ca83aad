#pragma once
// The click pulse's button events through the X11 test extension, at the pointer: the path on X11.

#include "linux/InputPath.h"

namespace desktop {

// Its check throws Exception with a German text when button events cannot be synthesised on the
// display: it is not an X11 display, or its server offers no XTEST.
InputPath& XTestInputPath();

}  // namespace desktop

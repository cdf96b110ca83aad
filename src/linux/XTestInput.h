#pragma once
// The click pulse's button events through the X11 test extension, at the pointer.

typedef struct _GdkDisplay GdkDisplay;

namespace desktop {

// Throws Exception with a German text when button events cannot be synthesised on the display:
// it is not an X11 display, or its server offers no XTEST.
void CheckInputAvailable(GdkDisplay* display);

}  // namespace desktop

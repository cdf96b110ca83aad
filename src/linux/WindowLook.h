#pragma once
// How the form's pixel layout is matched on GTK: the form's font at the screen's resolution, the
// style that takes away GTK's own padding and minimum sizes (so a 21-pixel button is 21 pixels),
// the panel's raised bevel, the frame's functions and the window icon.

#include "description/FormModel.h"

typedef struct _GtkWidget GtkWidget;  // NOLINT(bugprone-reserved-identifier): GTK's own name; no GTK include here

namespace desktop {

struct FormLook {
  double fontPixels;       // the font's character height at the screen's resolution
  int measuredTextHeight;  // the height of "0" in that font, in pixels
};

// Gives the window its font and style, and measures the font as the form's scaling needs it.
FormLook ApplyFormLook(GtkWidget* window, const description::FormModel& layout);

// A container for absolutely placed controls that draws a raised bevel one pixel wide.
GtkWidget* NewPanel();

// The frame's functions: moving and closing; minimising and maximising as the border icons say.
void SetWindowFunctions(GtkWidget* window, unsigned borderIcons);  // description::biSystemMenu ...

}  // namespace desktop

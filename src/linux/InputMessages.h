#pragma once
// What Start says when the program cannot press the mouse button on this desktop. Code page 1252,
// like every text of the program.

namespace desktop {
namespace messages {
// GTK runs on a display other than X11: a Wayland session without XWayland for the program.
constexpr char NoXDisplay[] =
    "Mausklicks k\xF6nnen nicht erzeugt werden: Das Programm l\xE4uft auf keiner X11-Anzeige "
    "(Wayland-Sitzung ohne XWayland)";
constexpr char NoXTest[] =
    "Mausklicks k\xF6nnen nicht erzeugt werden: Die X11-Anzeige bietet die Erweiterung XTEST nicht an";
}  // namespace messages
}  // namespace desktop

#pragma once
// What the program says when it cannot press the mouse button on this desktop. Code page 1252,
// like every text of the program.

namespace desktop {
namespace messages {
// X11: GTK runs on a display other than X11 without a Wayland session to go through.
constexpr char NoXDisplay[] =
    "Mausklicks k\xF6nnen nicht erzeugt werden: Das Programm l\xE4uft auf keiner X11-Anzeige "
    "(Wayland-Sitzung ohne XWayland)";
constexpr char NoXTest[] =
    "Mausklicks k\xF6nnen nicht erzeugt werden: Die X11-Anzeige bietet die Erweiterung XTEST nicht an";

// A Wayland session, at Start: the desktop portal's RemoteDesktop session could not be had.
constexpr char NoSessionBus[] =
    "Mausklicks k\xF6nnen nicht erzeugt werden: Keine Verbindung zum D-Bus der Sitzung";
constexpr char NoRemoteDesktopPortal[] =
    "Mausklicks k\xF6nnen nicht erzeugt werden: Der Desktop bietet kein Portal f\xFCr Fernsteuerung an "
    "(org.freedesktop.portal.RemoteDesktop)";
constexpr char RemoteControlRefused[] =
    "Mausklicks k\xF6nnen nicht erzeugt werden: Die Fernsteuerung wurde nicht erlaubt";
constexpr char NoPointerGranted[] =
    "Mausklicks k\xF6nnen nicht erzeugt werden: Die Freigabe erlaubt keine Fernsteuerung der Maus "
    "(im Dialog des Desktops die Fernsteuerung einschalten)";
constexpr char NoAnswerFromDesktop[] =
    "Mausklicks k\xF6nnen nicht erzeugt werden: Der Desktop hat nicht auf die Anfrage zur Fernsteuerung "
    "geantwortet";
constexpr char RemoteControlEndedWhileAsking[] =
    "Mausklicks k\xF6nnen nicht erzeugt werden: Der Desktop hat die Fernsteuerung beendet, bevor sie begann";

// A Wayland session, at a click.
constexpr char RemoteControlEnded[] =
    "Mausklick nicht gesendet: Die Fernsteuerung durch den Desktop wurde beendet; Stop und Start fragen "
    "erneut";
constexpr char ReleaseNotSent[] =
    "Die Maustaste wurde gedr\xFC" "ckt, aber nicht losgelassen: Die Fernsteuerung durch den Desktop wurde "
    "w\xE4hrend des Klicks beendet; Stop und Start fragen erneut";
constexpr char ClickRefused[] = "Mausklick nicht gesendet: Das Portal hat den Klick abgelehnt";
constexpr char ReleaseRefused[] =
    "Die Maustaste wurde gedr\xFC" "ckt, aber nicht losgelassen: Das Portal hat das Loslassen abgelehnt";
constexpr char ClickNotAnswered[] = "Mausklick unbest\xE4tigt: Das Portal hat nicht auf den Klick geantwortet";
}  // namespace messages
}  // namespace desktop

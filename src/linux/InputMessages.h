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
// The user said no (Response 1).
constexpr char RemoteControlRefused[] =
    "Mausklicks k\xF6nnen nicht erzeugt werden: Die Fernsteuerung wurde nicht erlaubt";
// The desktop ended the request itself (Response 2): its portal failed, nobody said no.
constexpr char RemoteControlRequestFailed[] =
    "Mausklicks k\xF6nnen nicht erzeugt werden: Der Desktop konnte die Anfrage zur Fernsteuerung nicht "
    "ausf\xFChren";
constexpr char NoPointerGranted[] =
    "Mausklicks k\xF6nnen nicht erzeugt werden: Die Freigabe erlaubt keine Fernsteuerung der Maus "
    "(im Dialog des Desktops die Fernsteuerung einschalten)";
// No answer to a step that asks nobody (opening the session, choosing the pointer).
constexpr char NoAnswerFromDesktop[] =
    "Mausklicks k\xF6nnen nicht erzeugt werden: Der Desktop hat nicht auf die Anfrage zur Fernsteuerung "
    "geantwortet";
// No answer to the desktop's dialog, which asks the user: the dialog has been taken away.
constexpr char ConsentNotGiven[] =
    "Mausklicks k\xF6nnen nicht erzeugt werden: Die Frage nach der Fernsteuerung wurde nicht rechtzeitig "
    "beantwortet";
constexpr char RemoteControlEndedWhileAsking[] =
    "Mausklicks k\xF6nnen nicht erzeugt werden: Der Desktop hat die Fernsteuerung beendet, bevor sie begann";

// A Wayland session, at a click. ClickNotSent and ReleaseNotSent go before why the session is
// gone; AskAgain after it, unless the program is about to end.
constexpr char ClickNotSent[] = "Mausklick nicht gesendet: ";
constexpr char StillAsking[] =
    "Mausklick nicht gesendet: Der Desktop fragt noch, ob die Fernsteuerung erlaubt wird";
constexpr char ReleaseNotSent[] = "Die Maustaste wurde gedr\xFC" "ckt, aber nicht losgelassen: ";
constexpr char AskAgain[] = "; Stop und Start fragen erneut";

// Why there is no session, after ClickNotSent.
constexpr char NoRemoteControl[] = "Es besteht keine Fernsteuerung durch den Desktop";
constexpr char EndedByDesktop[] = "Die Fernsteuerung durch den Desktop wurde beendet";
constexpr char EndedWithPortal[] = "Das Portal des Desktops f\xFCr Fernsteuerung hat sich beendet";
constexpr char EndedWithBackEnd[] = "Der Dienst des Desktops hinter dem Portal f\xFCr Fernsteuerung hat sich beendet";
constexpr char EndedWithBus[] = "Die Verbindung zum D-Bus der Sitzung ist abgebrochen";

// Why the release was not sent, after ReleaseNotSent.
constexpr char EndedByDesktopDuringClick[] = "Die Fernsteuerung durch den Desktop wurde w\xE4hrend des Klicks beendet";
constexpr char EndedWithPortalDuringClick[] =
    "Das Portal des Desktops f\xFCr Fernsteuerung hat sich w\xE4hrend des Klicks beendet";
constexpr char EndedWithBackEndDuringClick[] =
    "Der Dienst des Desktops hinter dem Portal hat sich w\xE4hrend des Klicks beendet";
constexpr char EndedWithBusDuringClick[] =
    "Die Verbindung zum D-Bus der Sitzung ist w\xE4hrend des Klicks abgebrochen; der Desktop beendet mit ihr "
    "die Fernsteuerung, und mit ihr l\xE4sst er die Taste gew\xF6hnlich los";
constexpr char NewSessionDuringClick[] =
    "Die Fernsteuerung, \xFC" "ber die sie gedr\xFC" "ckt wurde, endete w\xE4hrend des Klicks";
// What was done about it when the portal left: its desktop's session was closed, or could not be.
constexpr char ButtonFreedThroughBackEnd[] =
    "; die Sitzung beim Desktop wurde geschlossen: mit ihr l\xE4sst der Desktop die Taste los, manche erst beim "
    "n\xE4" "chsten Klick";
constexpr char ButtonMayStayDown[] =
    "; der Desktop h\xE4lt die Taste wom\xF6glich gedr\xFC" "ckt, bis er die Fernsteuerung beendet";

constexpr char ClickRefused[] = "Mausklick nicht gesendet: Das Portal hat den Klick abgelehnt";
constexpr char ReleaseRefused[] =
    "Die Maustaste wurde gedr\xFC" "ckt, aber nicht losgelassen: Das Portal hat das Loslassen abgelehnt";
constexpr char ClickNotAnswered[] = "Mausklick unbest\xE4tigt: Das Portal hat nicht auf den Klick geantwortet";
}  // namespace messages
}  // namespace desktop

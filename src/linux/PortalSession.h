#pragma once
// The desktop's RemoteDesktop session that the clicks of a Wayland session go through. Opening it
// asks the user once (the desktop's dialog); it is then kept for the program's life, until the
// desktop closes it (the user stops the sharing), the portal goes away or the bus connection
// closes. Everything waits in the main loop: the window stays live while the desktop asks.

#include <gio/gio.h>

#include <memory>
#include <string>

#include "linux/PortalRequest.h"

typedef struct _GtkWidget GtkWidget;  // NOLINT(bugprone-reserved-identifier): GTK's own name; no GTK include here

namespace desktop {

// How long the program waits for the portal, in milliseconds. Tests shorten them; production
// never changes them.
struct PortalWaits {
  int replyMs = 25000;     // a method's reply, which may include the bus starting the portal
  int answerMs = 10000;    // the Response of CreateSession and SelectDevices
  int consentMs = 120000;  // the Response of Start: the user's answer to the desktop's dialog
  int clickMs = 5000;      // the replies to a pulse's button events
};
PortalWaits& PortalTimeouts();

// One call on its way: done once it has been answered; error holds its refusal, empty when it was
// accepted, and reply what came back.
struct PendingCall {
  bool done = false;
  std::string error;
  Variant reply;
};

// Why no session lives.
enum class SessionEnd {
  NotOpened,  // none was had since the program started, or the last Start was refused
  ByDesktop,  // the desktop closed it (the user stopped the sharing), or a click was refused
  Portal,     // the portal left the bus
  BackEnd,    // the desktop's service behind the portal left the bus
  Bus,        // the connection to the session bus closed
};

class PortalSession {
 public:
  // Returns at once while a session lives. Otherwise opens one with the pointer, asking the user;
  // throws Exception with a German text when none is had, QuietAbort when the program is asked to
  // end meanwhile or another Open is already waiting for the desktop. The desktop's dialog belongs
  // to the window given.
  void Open(GtkWidget* window);
  bool Alive() const { return alive_; }
  // An Open is waiting for the desktop's answer.
  bool Asking() const { return opening_; }
  SessionEnd End() const { return end_; }
  // Changes with every session opened, so that a release can tell whether its press went through
  // the session that lives now.
  unsigned Generation() const { return generation_; }
  // Set when the portal left while the desktop held the button down: the desktop's side of the
  // session is being closed there, which lets the button go. Null otherwise.
  std::shared_ptr<PendingCall> BackEndClose() const { return backEndClose_; }
  // The left button (BTN_LEFT) pressed or released at the pointer, through the living session;
  // the reply comes into the returned call during later main-loop iterations.
  std::shared_ptr<PendingCall> NotifyPointerButton(bool pressed);
  // Closes the session: the next Open asks again.
  void Forget();
  // The desktop closed the session, or the portal, its service or the bus went away: the next Open
  // asks again.
  void Ended(SessionEnd why);
  // A bus name left: the portal's or its service's.
  void NameLeft(const std::string& name);

 private:
  void Connect();
  void Watch(const std::string& handle);
  void WatchBackEnd();
  void Unwatch();
  std::string OpenSession(GtkWidget* window);
  PortalAnswer CreateSession();

  GDBusConnection* bus_ = nullptr;
  guint ownerSubscription_ = 0;
  guint closedSubscription_ = 0;
  guint backEndSubscription_ = 0;
  std::string handle_;   // the session being opened or living
  std::string backEnd_;      // the unique name of the service behind the portal that serves it
  std::string backEndName_;  // its well-known name, kept after it has gone
  int buttonsDown_ = 0;  // presses sent through it without their release
  std::shared_ptr<PendingCall> backEndClose_;
  SessionEnd end_ = SessionEnd::NotOpened;
  bool alive_ = false;
  bool ended_ = false;  // the session being opened was closed, or the portal or the bus went away
  bool opening_ = false;
  unsigned generation_ = 0;
};

// A new connection to the session bus (DBUS_SESSION_BUS_ADDRESS as it is now), not shared with
// the rest of the process; null when there is none.
GDBusConnection* NewSessionBusConnection();

// The program's one session.
PortalSession& ThePortalSession();

}  // namespace desktop

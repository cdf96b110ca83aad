#pragma once
// The desktop's RemoteDesktop session that the clicks of a Wayland session go through. Opening it
// asks the user once (the desktop's dialog); it is then kept for the program's life, until the
// desktop closes it (the user stops the sharing), the portal goes away or the bus connection
// closes. Everything waits in the main loop: the window stays live while the desktop asks.

#include <gio/gio.h>

#include <memory>
#include <string>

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

// One NotifyPointerButton call on its way: done once the portal has replied; error holds its
// refusal, empty when it was accepted.
struct PendingCall {
  bool done = false;
  std::string error;
};

class PortalSession {
 public:
  // Returns at once while a session lives. Otherwise opens one with the pointer, asking the user;
  // throws Exception with a German text when none is had, QuietAbort when the program is asked to
  // end meanwhile or another Open is already waiting for the desktop.
  void Open();
  bool Alive() const { return alive_; }
  // Changes with every session opened, so that a release can tell whether its press went through
  // the session that lives now.
  unsigned Generation() const { return generation_; }
  // The left button (BTN_LEFT) pressed or released at the pointer, through the living session;
  // the reply comes into the returned call during later main-loop iterations.
  std::shared_ptr<PendingCall> NotifyPointerButton(bool pressed);
  // Closes the session: the next Open asks again.
  void Forget();
  // The desktop closed the session, or the portal or the bus went away: the next Open asks again.
  void Ended();

 private:
  void Connect();
  void Watch(const std::string& handle);
  void Unwatch();
  std::string OpenSession();

  GDBusConnection* bus_ = nullptr;
  guint ownerSubscription_ = 0;
  guint closedSubscription_ = 0;
  std::string handle_;  // the session being opened or living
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

#pragma once
// The desktop's own portal service behind the portal (org.freedesktop.impl.portal.desktop.*): it
// holds the desktop's side of every session, at the same object path as the portal's session
// handle. The portal keeps its sessions when that service ends, though nothing reaches the
// desktop any more; and when the portal ends, the service's session (and with it a button the
// desktop holds down) lives on until it is closed there.

#include <gio/gio.h>

#include <memory>
#include <string>

namespace desktop {

struct PendingCall;

struct BackEnd {
  std::string name;   // org.freedesktop.impl.portal.desktop.gnome, for instance
  std::string owner;  // its unique name: the process that serves the session
};

// The service that serves the session at sessionPath, asked of every owner of a name under
// org.freedesktop.impl.portal.desktop; empty names when none does. Waits in the main loop, up to
// timeoutMs for each answer.
BackEnd FindBackEndOf(GDBusConnection* bus, const std::string& sessionPath, int timeoutMs);

// Waits in the main loop until the name has an owner, up to timeoutMs; false when it has none by
// then.
bool WaitForOwner(GDBusConnection* bus, const std::string& name, int timeoutMs);

// Waits in the main loop until the name has an owner and that owner serves the desktop's side of
// RemoteDesktop (org.freedesktop.impl.portal.RemoteDesktop at the portal's object path), up to
// timeoutMs in all; false when it does not by then. A service started anew takes its name before it
// serves that (GNOME's, once the compositor's own interface has answered), and the portal fails
// every CreateSession that comes in between.
bool WaitForRemoteDesktopService(GDBusConnection* bus, const std::string& name, int timeoutMs);

// Closes the service's side of the session; the reply comes into the returned call.
std::shared_ptr<PendingCall> CloseBackEndSession(GDBusConnection* bus, const std::string& backEnd,
                                                 const std::string& sessionPath, int timeoutMs);

}  // namespace desktop

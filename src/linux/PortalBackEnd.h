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

// The unique bus name of the service that serves the session at sessionPath, asked of every
// owner of a name under org.freedesktop.impl.portal.desktop; empty when none does. Waits in the
// main loop, up to timeoutMs for each answer.
std::string FindBackEndOf(GDBusConnection* bus, const std::string& sessionPath, int timeoutMs);

// Closes the service's side of the session; the reply comes into the returned call.
std::shared_ptr<PendingCall> CloseBackEndSession(GDBusConnection* bus, const std::string& backEnd,
                                                 const std::string& sessionPath, int timeoutMs);

}  // namespace desktop

#pragma once
// The click pulse's button events through the desktop portal's RemoteDesktop session: the path in
// a Wayland session. Start asks the user once (linux/PortalSession.h); the session is kept, so
// later clicks go through without asking.

#include "linux/InputPath.h"

namespace desktop {

// Its check opens the session, or finds it open. A press with no session raises at once, and
// nothing is sent; a release that cannot be sent raises after the hold, saying so.
InputPath& PortalInputPath();

}  // namespace desktop

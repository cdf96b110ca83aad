#pragma once
// One request to the desktop portal: the method is called with a handle_token among its options,
// returns the path of a Request object at once, and the answer comes later, from the desktop (a
// dialog, perhaps), as that object's Response signal. Both are waited for in the main loop.

#include <gio/gio.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace desktop {

constexpr char PortalBusName[] = "org.freedesktop.portal.Desktop";
constexpr char PortalObjectPath[] = "/org/freedesktop/portal/desktop";
constexpr char RemoteDesktopInterface[] = "org.freedesktop.portal.RemoteDesktop";

struct VariantUnref {
  void operator()(GVariant* v) const { g_variant_unref(v); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

struct PortalAnswer {
  enum class End {
    Response,       // the desktop answered: response and results hold its answer
    CallFailed,     // the method call itself failed (no portal, no such interface): error says why
    NoAnswer,       // no reply or no Response in time; the request has been closed
    QuitRequested,  // the program was asked to end meanwhile; the request has been closed
    Gone,           // the portal or the bus went away meanwhile
  };
  End end = End::NoAnswer;
  std::uint32_t response = 2;  // 0 granted, 1 cancelled by the user, 2 ended in another way
  Variant results;             // a{sv}
  std::string error;
};

struct RequestWaits {
  int replyMs;     // for the method's reply, which can include starting the portal
  int responseMs;  // for the Response after it: the user's time to answer a dialog
  bool endOnQuit;
};

// Calls method on the portal's RemoteDesktop interface; arguments builds its arguments around the
// finished options (a{sv}, handle_token added to what the builder holds). gone() ends the wait
// when the portal or the bus has gone away.
PortalAnswer CallPortalRequest(GDBusConnection* bus, const char* method, GVariantBuilder* options,
                               const std::function<GVariant*(GVariant* options)>& arguments,
                               const RequestWaits& waits, const std::function<bool()>& gone);

// A unique token for handle_token and session_handle_token.
std::string NextPortalToken();

}  // namespace desktop

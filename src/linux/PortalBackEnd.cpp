/*
 * Asks the session bus which process serves the desktop's side of a portal session, waits for such
 * a service to come back, and closes a session there. Every method call goes out asynchronously
 * through Call and ends in OnCallReply, which fills a shared PendingCall. The lookups and waits
 * then run the main loop through Answer until that record is done or the time is up, so other
 * events are handled meanwhile; closing a session hands the record back without waiting.
 */
#include "linux/PortalBackEnd.h"

#include <algorithm>

#include "linux/MainLoopWait.h"
#include "linux/PortalSession.h"

namespace desktop {
namespace {

constexpr char BackEndPrefix[] = "org.freedesktop.impl.portal.desktop.";
constexpr char BackEndSessionInterface[] = "org.freedesktop.impl.portal.Session";
constexpr char BackEndRemoteDesktopInterface[] = "org.freedesktop.impl.portal.RemoteDesktop";

// Owns the heap-allocated shared_ptr passed as data. That share keeps the PendingCall alive when
// the waiter has timed out and dropped its own, so a late reply still has somewhere to go.
void OnCallReply(GObject* bus, GAsyncResult* result, gpointer data) {
  auto* shared = static_cast<std::shared_ptr<PendingCall>*>(data);
  PendingCall& call = **shared;
  GError* error = nullptr;
  call.reply.reset(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error));
  if (!call.reply) {
    g_dbus_error_strip_remote_error(error);
    call.error = error->message;
    g_error_free(error);
  }
  call.done = true;
  delete shared;
}

// The no-auto-start flag keeps a mere question from launching a service that is not running; such
// a call ends with an error instead.
std::shared_ptr<PendingCall> Call(GDBusConnection* bus, const std::string& destination, const std::string& path,
                                  const char* interface, const char* method, GVariant* arguments, int timeoutMs) {
  auto call = std::make_shared<PendingCall>();
  g_dbus_connection_call(bus, destination.c_str(), path.c_str(), interface, method, arguments, nullptr,
                         G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, nullptr, &OnCallReply,
                         new std::shared_ptr<PendingCall>(call));
  return call;
}

// The reply, or null when there was none in time. A quit meanwhile does not end the wait: it is
// short, and what it finds may free a button.
Variant Answer(const std::shared_ptr<PendingCall>& call, int timeoutMs) {
  WaitInMainLoop([&] { return call->done; }, timeoutMs, false);
  // Moves the reply out, so it can be taken once; a refused call also gives null here, with its
  // text left in error.
  return std::move(call->reply);
}

Variant AskTheBus(GDBusConnection* bus, const char* method, GVariant* arguments, int timeoutMs) {
  return Answer(Call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method, arguments,
                     timeoutMs),
                timeoutMs);
}

// Whether the name's owner serves the interface at the path, as its introspection says.
bool Serves(GDBusConnection* bus, const std::string& name, const char* path, const char* interface, int timeoutMs) {
  const Variant xml = Answer(
      Call(bus, name, path, "org.freedesktop.DBus.Introspectable", "Introspect", nullptr, timeoutMs), timeoutMs);
  if (!xml) return false;
  const char* text = nullptr;
  // The "&s" format borrows the string from xml, which has to outlive text.
  g_variant_get(xml.get(), "(&s)", &text);
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(text, nullptr);
  const bool found = node && g_dbus_node_info_lookup_interface(node, interface);
  if (node) g_dbus_node_info_unref(node);
  return found;
}

}  // namespace

BackEnd FindBackEndOf(GDBusConnection* bus, const std::string& sessionPath, int timeoutMs) {
  BackEnd found;
  const Variant names = AskTheBus(bus, "ListNames", nullptr, timeoutMs);
  if (!names) return found;
  GVariantIter* iter = nullptr;
  const char* name = nullptr;
  g_variant_get(names.get(), "(as)", &iter);
  while (found.owner.empty() && g_variant_iter_next(iter, "&s", &name)) {
    // Position 0 is the only match that counts, so this is a starts-with test.
    if (std::string(name).rfind(BackEndPrefix, 0) != 0) continue;
    // The service's session object answers for what it serves there.
    const Variant xml = Answer(
        Call(bus, name, sessionPath, "org.freedesktop.DBus.Introspectable", "Introspect", nullptr, timeoutMs),
        timeoutMs);
    const char* text = nullptr;
    if (xml) g_variant_get(xml.get(), "(&s)", &text);
    // A null text means no reply came; it is tested first because std::string cannot be built from
    // null.
    if (!text || std::string(text).find(BackEndSessionInterface) == std::string::npos) continue;
    if (const Variant owner = AskTheBus(bus, "GetNameOwner", g_variant_new("(s)", name), timeoutMs)) {
      const char* unique = nullptr;
      g_variant_get(owner.get(), "(&s)", &unique);
      // Copies both borrowed strings before the reply goes, and a non-empty owner ends the loop.
      // When the owner lookup fails, the search goes on with the next name.
      found = {name, unique};
    }
  }
  g_variant_iter_free(iter);
  return found;
}

bool WaitForOwner(GDBusConnection* bus, const std::string& name, int timeoutMs) {
  bool owned = false;
  // Watched before it is asked, so that an owner that comes between the two is not missed.
  const guint watch = g_dbus_connection_signal_subscribe(
      bus, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus", name.c_str(),
      G_DBUS_SIGNAL_FLAGS_NONE,
      [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters, gpointer flag) {
        const char* newOwner = nullptr;
        g_variant_get(parameters, "(&s&s&s)", nullptr, nullptr, &newOwner);
        // An empty new owner means the name was given up, which leaves the flag as it is.
        if (*newOwner) *static_cast<bool*>(flag) = true;
      },
      &owned, nullptr);
  if (const Variant has = AskTheBus(bus, "NameHasOwner", g_variant_new("(s)", name.c_str()), timeoutMs)) {
    gboolean yes = FALSE;
    g_variant_get(has.get(), "(b)", &yes);
    // Keeps a true that the signal may have set while this reply was awaited.
    owned = owned || yes;
  }
  WaitInMainLoop([&] { return owned; }, timeoutMs, true);
  // The subscription points at the local flag, so it must end before the function returns.
  g_dbus_connection_signal_unsubscribe(bus, watch);
  return owned;
}

bool WaitForRemoteDesktopService(GDBusConnection* bus, const std::string& name, int timeoutMs) {
  constexpr int PollMs = 50;  // nothing on the bus tells when the service begins to serve it
  // Microseconds, widened before multiplying: 10000 ms becomes 10000000, and an int would overflow
  // above 2147483 ms.
  const gint64 deadline = g_get_monotonic_time() + gint64(timeoutMs) * 1000;
  const auto left = [deadline] { return int(std::max<gint64>(0, (deadline - g_get_monotonic_time()) / 1000)); };
  if (!WaitForOwner(bus, name, timeoutMs)) return false;
  // At least 1 ms is allowed, so the service is asked once more even at the deadline. With 30 ms
  // left, the pause below is 30 rather than 50, then comes a last question, then false.
  while (!Serves(bus, name, PortalObjectPath, BackEndRemoteDesktopInterface, std::max(left(), 1))) {
    if (left() == 0 || WaitInMainLoop([] { return false; }, std::min(PollMs, left()), true) == WaitEnd::QuitRequested)
      return false;
  }
  return true;
}

std::shared_ptr<PendingCall> CloseBackEndSession(GDBusConnection* bus, const std::string& backEnd,
                                                 const std::string& sessionPath, int timeoutMs) {
  return Call(bus, backEnd, sessionPath, BackEndSessionInterface, "Close", nullptr, timeoutMs);
}

}  // namespace desktop

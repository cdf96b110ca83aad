#include "linux/PortalSession.h"

#include <algorithm>

#include "description/Exceptions.h"
#include "linux/Application.h"
#include "linux/InputMessages.h"
#include "linux/MainLoopWait.h"
#include "linux/ParentWindow.h"
#include "linux/PortalBackEnd.h"
#include "linux/PortalRequest.h"

namespace desktop {
namespace {

constexpr std::uint32_t PointerDevice = 2;  // the portal's device types: 1 keyboard, 2 pointer, 4 touchscreen
constexpr std::int32_t LeftButton = 272;    // BTN_LEFT of the kernel's input codes

void OnOwnerChanged(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
                    gpointer session) {
  const char *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
  g_variant_get(parameters, "(&s&s&s)", &name, &oldOwner, &newOwner);
  // The portal's sessions belong to the process that owned the name: when it leaves (or is
  // replaced), they are gone. Its first start, by the bus, is no loss.
  if (*oldOwner) static_cast<PortalSession*>(session)->NameLeft(name);
}

void OnSessionClosed(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant*,
                     gpointer session) {
  static_cast<PortalSession*>(session)->Ended(SessionEnd::ByDesktop);
}

void OnBusClosed(GDBusConnection*, gboolean, GError*, gpointer session) {
  static_cast<PortalSession*>(session)->Ended(SessionEnd::Bus);
}

guint WatchName(GDBusConnection* bus, const std::string& name, PortalSession* session) {
  return g_dbus_connection_signal_subscribe(bus, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                                            "/org/freedesktop/DBus", name.c_str(), G_DBUS_SIGNAL_FLAGS_NONE,
                                            &OnOwnerChanged, session, nullptr);
}

void OnButtonReply(GObject* bus, GAsyncResult* result, gpointer data) {
  auto* shared = static_cast<std::shared_ptr<PendingCall>*>(data);
  PendingCall& call = **shared;
  GError* error = nullptr;
  if (GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error)) {
    g_variant_unref(reply);
  } else {
    g_dbus_error_strip_remote_error(error);
    call.error = error->message;
    g_error_free(error);
  }
  call.done = true;
  delete shared;
}

constexpr std::uint32_t Cancelled = 1;  // the user said no; 2 is any other end

// Everything but the desktop's yes raises, with the text for the user; noAnswer is the text for a
// request that was not answered in time.
void RequireGranted(const PortalAnswer& answer, const char* noAnswer) {
  switch (answer.end) {
    case PortalAnswer::End::Response:
      if (answer.response == 0) return;
      throw Exception(answer.response == Cancelled ? messages::RemoteControlRefused
                                                   : messages::RemoteControlRequestFailed);
    case PortalAnswer::End::CallFailed:
      throw Exception(messages::NoRemoteDesktopPortal);
    case PortalAnswer::End::NoAnswer:
      throw Exception(noAnswer);
    case PortalAnswer::End::QuitRequested:
      throw QuietAbort();
    case PortalAnswer::End::Gone:
      throw Exception(messages::RemoteControlEndedWhileAsking);
  }
}

// CreateSession's answer names the session as a string; some portals have sent an object path.
std::string SessionHandleOf(const PortalAnswer& answer) {
  GVariant* handle = answer.results ? g_variant_lookup_value(answer.results.get(), "session_handle", nullptr) : nullptr;
  std::string text;
  if (handle && (g_variant_is_of_type(handle, G_VARIANT_TYPE_STRING) ||
                 g_variant_is_of_type(handle, G_VARIANT_TYPE_OBJECT_PATH)))
    text = g_variant_get_string(handle, nullptr);
  if (handle) g_variant_unref(handle);
  if (!g_variant_is_object_path(text.c_str())) throw Exception(messages::NoRemoteDesktopPortal);
  return text;
}

void CloseSession(GDBusConnection* bus, const std::string& handle) {
  g_dbus_connection_call(bus, PortalBusName, handle.c_str(), "org.freedesktop.portal.Session", "Close", nullptr,
                         nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, nullptr, nullptr);
}

}  // namespace

GDBusConnection* NewSessionBusConnection() {
  GError* error = nullptr;
  GDBusConnection* bus = nullptr;
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (address)
    bus = g_dbus_connection_new_for_address_sync(
        address,
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
  g_free(address);
  if (error) g_error_free(error);
  return bus;
}

PortalWaits& PortalTimeouts() {
  static PortalWaits waits;
  return waits;
}

PortalSession& ThePortalSession() {
  // Kept for the program's life: the session's signals refer to it until the process ends.
  static auto* session = new PortalSession;
  return *session;
}

void PortalSession::Open(GtkWidget* window) {
  if (alive_) return;
  // A second Start while the desktop asks: the first one's answer decides.
  if (opening_) throw QuietAbort();
  opening_ = true;
  backEnd_.clear();
  backEndClose_.reset();
  buttonsDown_ = 0;
  try {
    handle_ = OpenSession(window);
  } catch (...) {
    opening_ = false;
    end_ = SessionEnd::NotOpened;
    throw;
  }
  opening_ = false;
  alive_ = true;
  ++generation_;
}

PortalAnswer PortalSession::CreateSession() {
  const PortalWaits& waits = PortalTimeouts();
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "session_handle_token", g_variant_new_string(NextPortalToken().c_str()));
  return CallPortalRequest(
      bus_, "CreateSession", &options, [](GVariant* o) { return g_variant_new("(@a{sv})", o); },
      {waits.replyMs, waits.answerMs, true}, [this] { return ended_; });
}

std::string PortalSession::OpenSession(GtkWidget* window) {
  Connect();
  ended_ = false;
  const PortalWaits& waits = PortalTimeouts();
  const auto gone = [this] { return ended_; };

  PortalAnswer created = CreateSession();
  // After the desktop's service behind the portal has ended, the portal answers the next
  // CreateSession with 2 while that call starts the service again; one after the service is back
  // and serves RemoteDesktop works, though on a busy machine the portal may still answer 2 for a
  // moment after that. Nobody was asked yet, so the program asks once more once the service is
  // there, and, where that service is the one that had ended, again after a short pause until the
  // answer time has passed.
  const auto failedBeforeAsking = [](const PortalAnswer& answer) {
    return answer.end == PortalAnswer::End::Response && answer.response != 0 && answer.response != Cancelled;
  };
  if (failedBeforeAsking(created)) {
    constexpr int PauseMs = 200;
    constexpr gint64 PauseUs = gint64(PauseMs) * 1000;
    const gint64 deadline = g_get_monotonic_time() + gint64(waits.answerMs) * 1000;
    const bool serviceHadEnded = !backEndName_.empty();
    if (serviceHadEnded) WaitForRemoteDesktopService(bus_, backEndName_, waits.answerMs);
    created = CreateSession();
    while (serviceHadEnded && failedBeforeAsking(created) && g_get_monotonic_time() + PauseUs < deadline) {
      if (WaitInMainLoop([] { return false; }, PauseMs, true) == WaitEnd::QuitRequested) throw QuietAbort();
      created = CreateSession();
    }
  }
  RequireGranted(created, messages::NoAnswerFromDesktop);
  std::string session = SessionHandleOf(created);
  Watch(session);
  GVariantBuilder options;
  try {
    const auto onSession = [&session](GVariant* o) { return g_variant_new("(o@a{sv})", session.c_str(), o); };
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "types", g_variant_new_uint32(PointerDevice));
    RequireGranted(CallPortalRequest(bus_, "SelectDevices", &options, onSession,
                                     {waits.replyMs, waits.answerMs, true}, gone),
                   messages::NoAnswerFromDesktop);

    // The desktop asks the user here, in a dialog that belongs to the program's window.
    const ParentWindow parent(window, waits.answerMs);
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    const PortalAnswer started = CallPortalRequest(
        bus_, "Start", &options,
        [&session, &parent](GVariant* o) {
          return g_variant_new("(os@a{sv})", session.c_str(), parent.Id().c_str(), o);
        },
        {waits.replyMs, waits.consentMs, true}, gone);
    RequireGranted(started, messages::ConsentNotGiven);
    std::uint32_t devices = 0;
    if (started.results) g_variant_lookup(started.results.get(), "devices", "u", &devices);
    if (!(devices & PointerDevice)) throw Exception(messages::NoPointerGranted);
    // The portal keeps the session when this service ends, and nothing reaches the desktop then.
    const BackEnd service = FindBackEndOf(bus_, session, waits.replyMs);
    backEnd_ = service.owner;
    if (!service.name.empty()) backEndName_ = service.name;
    if (!backEnd_.empty()) backEndSubscription_ = WatchName(bus_, backEnd_, this);
    if (ended_) throw Exception(messages::RemoteControlEndedWhileAsking);
  } catch (...) {
    if (!ended_) CloseSession(bus_, session);
    Unwatch();
    throw;
  }
  return session;
}

void PortalSession::Connect() {
  if (bus_ && !g_dbus_connection_is_closed(bus_)) return;
  if (bus_) {
    g_object_unref(bus_);
    bus_ = nullptr;
  }
  // A connection of the program's own: the desktop's session lives as long as it does, and its
  // closing never ends the program (the shared connection's would).
  bus_ = NewSessionBusConnection();
  if (!bus_) throw Exception(messages::NoSessionBus);
  ownerSubscription_ = WatchName(bus_, PortalBusName, this);
  g_signal_connect(bus_, "closed", G_CALLBACK(&OnBusClosed), this);
}

void PortalSession::Watch(const std::string& handle) {
  closedSubscription_ =
      g_dbus_connection_signal_subscribe(bus_, PortalBusName, "org.freedesktop.portal.Session", "Closed",
                                         handle.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &OnSessionClosed, this,
                                         nullptr);
}

void PortalSession::Unwatch() {
  if (closedSubscription_) g_dbus_connection_signal_unsubscribe(bus_, closedSubscription_);
  if (backEndSubscription_) g_dbus_connection_signal_unsubscribe(bus_, backEndSubscription_);
  closedSubscription_ = backEndSubscription_ = 0;
}

void PortalSession::Forget() {
  if (alive_) CloseSession(bus_, handle_);
  Ended(SessionEnd::ByDesktop);
}

void PortalSession::NameLeft(const std::string& name) {
  if (name == PortalBusName) Ended(SessionEnd::Portal);
  if (!backEnd_.empty() && name == backEnd_) Ended(SessionEnd::BackEnd);
}

void PortalSession::Ended(SessionEnd why) {
  if (alive_ || (opening_ && !ended_)) {
    end_ = why;
    // The desktop holds the button down for as long as its side of the session lives, which the
    // portal would have closed: every device's clicks would be lost until then.
    if (why == SessionEnd::Portal && buttonsDown_ > 0 && !backEnd_.empty())
      backEndClose_ = CloseBackEndSession(bus_, backEnd_, handle_, PortalTimeouts().clickMs);
  }
  alive_ = false;
  ended_ = true;
  buttonsDown_ = 0;
  Unwatch();
}

std::shared_ptr<PendingCall> PortalSession::NotifyPointerButton(bool pressed) {
  buttonsDown_ = pressed ? buttonsDown_ + 1 : std::max(0, buttonsDown_ - 1);
  auto call = std::make_shared<PendingCall>();
  GVariant* noOptions = g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0);
  g_dbus_connection_call(bus_, PortalBusName, PortalObjectPath, RemoteDesktopInterface, "NotifyPointerButton",
                         g_variant_new("(o@a{sv}iu)", handle_.c_str(), noOptions, LeftButton, pressed ? 1u : 0u),
                         nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, PortalTimeouts().clickMs, nullptr, &OnButtonReply,
                         new std::shared_ptr<PendingCall>(call));
  // Out of the program before the hold begins, as an XTest event is flushed: the connection's
  // writer is another thread, which a loaded machine can keep waiting for milliseconds.
  g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
  return call;
}

}  // namespace desktop

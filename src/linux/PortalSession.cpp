#include "linux/PortalSession.h"

#include "description/Exceptions.h"
#include "linux/Application.h"
#include "linux/InputMessages.h"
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
  if (*oldOwner) static_cast<PortalSession*>(session)->Ended();
}

void OnSessionClosed(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant*,
                     gpointer session) {
  static_cast<PortalSession*>(session)->Ended();
}

void OnBusClosed(GDBusConnection*, gboolean, GError*, gpointer session) {
  static_cast<PortalSession*>(session)->Ended();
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

// Everything but the desktop's yes raises, with the text for the user.
void RequireGranted(const PortalAnswer& answer) {
  switch (answer.end) {
    case PortalAnswer::End::Response:
      if (answer.response == 0) return;
      throw Exception(messages::RemoteControlRefused);
    case PortalAnswer::End::CallFailed:
      throw Exception(messages::NoRemoteDesktopPortal);
    case PortalAnswer::End::NoAnswer:
      throw Exception(messages::NoAnswerFromDesktop);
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

void PortalSession::Open() {
  if (alive_) return;
  // A second Start while the desktop asks: the first one's answer decides.
  if (opening_) throw QuietAbort();
  opening_ = true;
  try {
    handle_ = OpenSession();
  } catch (...) {
    opening_ = false;
    throw;
  }
  opening_ = false;
  alive_ = true;
  ++generation_;
}

std::string PortalSession::OpenSession() {
  Connect();
  ended_ = false;
  const PortalWaits& waits = PortalTimeouts();
  const auto gone = [this] { return ended_; };

  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "session_handle_token", g_variant_new_string(NextPortalToken().c_str()));
  const PortalAnswer created = CallPortalRequest(
      bus_, "CreateSession", &options, [](GVariant* o) { return g_variant_new("(@a{sv})", o); },
      {waits.replyMs, waits.answerMs, true}, gone);
  RequireGranted(created);
  std::string session = SessionHandleOf(created);
  Watch(session);
  try {
    const auto onSession = [&session](GVariant* o) { return g_variant_new("(o@a{sv})", session.c_str(), o); };
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "types", g_variant_new_uint32(PointerDevice));
    RequireGranted(CallPortalRequest(bus_, "SelectDevices", &options, onSession,
                                     {waits.replyMs, waits.answerMs, true}, gone));

    // The desktop asks the user here. No parent window is named: the dialog stands on its own.
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    const PortalAnswer started = CallPortalRequest(
        bus_, "Start", &options,
        [&session](GVariant* o) { return g_variant_new("(os@a{sv})", session.c_str(), "", o); },
        {waits.replyMs, waits.consentMs, true}, gone);
    RequireGranted(started);
    std::uint32_t devices = 0;
    if (started.results) g_variant_lookup(started.results.get(), "devices", "u", &devices);
    if (!(devices & PointerDevice)) throw Exception(messages::NoPointerGranted);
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
  ownerSubscription_ = g_dbus_connection_signal_subscribe(
      bus_, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus", PortalBusName,
      G_DBUS_SIGNAL_FLAGS_NONE, &OnOwnerChanged, this, nullptr);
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
  closedSubscription_ = 0;
}

void PortalSession::Forget() {
  if (alive_) CloseSession(bus_, handle_);
  Ended();
}

void PortalSession::Ended() {
  alive_ = false;
  ended_ = true;
  Unwatch();
}

std::shared_ptr<PendingCall> PortalSession::NotifyPointerButton(bool pressed) {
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

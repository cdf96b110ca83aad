#include "FakePortal.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "linux/PortalSession.h"

namespace windowtest {
namespace {

constexpr char Introspection[] = R"(<node>
  <interface name='org.freedesktop.portal.RemoteDesktop'>
    <method name='CreateSession'><arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>
    <method name='SelectDevices'>
      <arg type='o' direction='in'/><arg type='a{sv}' direction='in'/><arg type='o' direction='out'/>
    </method>
    <method name='Start'>
      <arg type='o' direction='in'/><arg type='s' direction='in'/><arg type='a{sv}' direction='in'/>
      <arg type='o' direction='out'/>
    </method>
    <method name='NotifyPointerButton'>
      <arg type='o' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>
      <arg type='u' direction='in'/>
    </method>
  </interface>
  <interface name='org.freedesktop.portal.Request'>
    <method name='Close'/>
    <signal name='Response'><arg type='u'/><arg type='a{sv}'/></signal>
  </interface>
  <interface name='org.freedesktop.portal.Session'>
    <method name='Close'/>
    <signal name='Closed'><arg type='a{sv}'/></signal>
  </interface>
  <interface name='org.freedesktop.impl.portal.Session'>
    <method name='Close'/>
  </interface>
  <interface name='org.freedesktop.impl.portal.RemoteDesktop'/>
</node>)";

constexpr char BackEndName[] = "org.freedesktop.impl.portal.desktop.fake";

constexpr char Root[] = "/org/freedesktop/portal/desktop";

void OnMethodCall(GDBusConnection*, const char*, const char* path, const char* interface, const char* method,
                  GVariant* parameters, GDBusMethodInvocation* invocation, gpointer portal) {
  static_cast<FakePortal*>(portal)->Handle(invocation, path, interface, method, parameters);
}

const GDBusInterfaceVTable vtable = {&OnMethodCall, nullptr, nullptr, {}};

// The "&s" lookup borrows the string from options and the returned std::string copies it, so the
// result may outlive options. A missing key, or a value of another type, gives an empty string.
std::string Option(GVariant* options, const char* key) {
  const char* value = nullptr;
  return g_variant_lookup(options, key, "&s", &value) ? value : "";
}

// The floating reference is consumed by the g_variant_new call that embeds the array, so callers
// don't free it.
GVariant* NoResults() { return g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0); }

std::uint32_t RequestName(GDBusConnection* bus, const char* name) {
  GVariant* owned = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", name, 4u /* DO_NOT_QUEUE */), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
      nullptr);
  std::uint32_t reply = 0;
  if (owned) {
    g_variant_get(owned, "(u)", &reply);
    g_variant_unref(owned);
  }
  return reply;
}

void CloseConnection(GDBusConnection*& bus) {
  if (!bus) return;
  g_dbus_connection_close_sync(bus, nullptr, nullptr);
  g_object_unref(bus);
  bus = nullptr;
}

}  // namespace

FakePortal::FakePortal() {
  bus_ = desktop::NewSessionBusConnection();
  if (!bus_) {
    ADD_FAILURE() << "the fake portal cannot reach the session bus";
    return;
  }
  introspection_ = g_dbus_node_info_new_for_xml(Introspection, nullptr);
  g_dbus_connection_register_object(bus_, Root, introspection_->interfaces[0], &vtable, this, nullptr, nullptr);
  EXPECT_EQ(1u, RequestName(bus_, "org.freedesktop.portal.Desktop")) << "the fake portal did not get the portal's name";
  JoinBackEnd();
  ServeRemoteDesktop();
}

void FakePortal::JoinBackEnd() {
  backEnd_ = desktop::NewSessionBusConnection();
  EXPECT_EQ(1u, backEnd_ ? RequestName(backEnd_, BackEndName) : 0u) << "the fake service did not get its name";
}

void FakePortal::ServeRemoteDesktop() {
  GDBusInterfaceInfo* served =
      g_dbus_node_info_lookup_interface(introspection_, "org.freedesktop.impl.portal.RemoteDesktop");
  if (backEnd_) g_dbus_connection_register_object(backEnd_, Root, served, &vtable, this, nullptr, nullptr);
  serving_ = backEnd_ != nullptr;
}

FakePortal::~FakePortal() {
  if (rejoin_) g_source_remove(rejoin_);
  if (serve_) g_source_remove(serve_);
  Leave();
  LeaveBackEnd();
  if (introspection_) g_dbus_node_info_unref(introspection_);
}

void FakePortal::Leave() { CloseConnection(bus_); }

void FakePortal::LeaveBackEnd() {
  CloseConnection(backEnd_);
  serving_ = false;
}

std::string FakePortal::Register(const std::string& kind, const std::string& sender, const std::string& token,
                                 const char* interface) {
  // A sender ":1.42" with kind "request" and token "t1" gives
  // /org/freedesktop/portal/desktop/request/1_42/t1; a colon or dot is not valid in an object
  // path.
  std::string escaped = sender.substr(1);
  std::replace(escaped.begin(), escaped.end(), '.', '_');
  const std::string path = std::string(Root) + "/" + kind + "/" + escaped + "/" + token;
  g_dbus_connection_register_object(bus_, path.c_str(), g_dbus_node_info_lookup_interface(introspection_, interface),
                                    &vtable, this, nullptr, nullptr);
  return path;
}

void FakePortal::Respond(const std::string& request, const std::string& destination, std::uint32_t response,
                         GVariant* results) {
  g_dbus_connection_emit_signal(bus_, destination.c_str(), request.c_str(), "org.freedesktop.portal.Request",
                                "Response", g_variant_new("(u@a{sv})", response, results), nullptr);
}

void FakePortal::Handle(GDBusMethodInvocation* invocation, const char* path, const char* interface,
                        const char* method, GVariant* parameters) {
  const std::string caller = g_dbus_method_invocation_get_sender(invocation);
  const std::string name = method;
  if (std::string(interface) == "org.freedesktop.portal.Request") {
    closedRequests.emplace_back(path);
    g_dbus_method_invocation_return_value(invocation, nullptr);
    return;
  }
  if (std::string(interface) == "org.freedesktop.impl.portal.Session") {
    backEndClosed.emplace_back(path);
    g_dbus_method_invocation_return_value(invocation, nullptr);
    return;
  }
  if (std::string(interface) == "org.freedesktop.portal.Session") {
    closedSessions.emplace_back(path);
    openSessions_.erase(std::remove(openSessions_.begin(), openSessions_.end(), path), openSessions_.end());
    g_dbus_method_invocation_return_value(invocation, nullptr);
    return;
  }
  if (name == "NotifyPointerButton") {
    const char* target = nullptr;
    ButtonEvent event{};
    g_variant_get(parameters, "(&oa{sv}iu)", &target, nullptr, &event.button, &event.state);
    event.session = target;
    event.atUs = g_get_monotonic_time();
    const bool open = std::find(openSessions_.begin(), openSessions_.end(), event.session) != openSessions_.end();
    if (!open || refuseButtons) {
      g_dbus_method_invocation_return_error_literal(invocation, G_DBUS_ERROR, G_DBUS_ERROR_ACCESS_DENIED,
                                                    open ? "Session doesn't have access to a device of type: pointer"
                                                         : "Invalid session");
      return;
    }
    buttons.push_back(event);
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (onButton) onButton(event.state);
    return;
  }
  GVariant* options = g_variant_get_child_value(parameters, g_variant_n_children(parameters) - 1);
  const std::string request = Register("request", caller, Option(options, "handle_token"), "org.freedesktop.portal.Request");
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
  if (name == "CreateSession" && (!serving_ || failuresLeft_ > 0)) {
    // Without its service, or before the service serves RemoteDesktop, the portal fails the call;
    // and the bus starts the service again, which takes a while. GNOME's takes its name first and
    // serves RemoteDesktop a moment later.
    ++createSessions;
    if (serving_) --failuresLeft_;
    Respond(request, caller, 2, NoResults());
    if (!backEnd_ && !rejoin_)
      rejoin_ = g_timeout_add(
          300,
          [](gpointer portal) -> gboolean {
            auto* self = static_cast<FakePortal*>(portal);
            self->rejoin_ = 0;
            self->JoinBackEnd();
            self->serve_ = g_timeout_add(
                200,
                [](gpointer again) -> gboolean {
                  auto* joined = static_cast<FakePortal*>(again);
                  joined->serve_ = 0;
                  joined->ServeRemoteDesktop();
                  joined->failuresLeft_ = joined->failuresAfterReturn;
                  return G_SOURCE_REMOVE;
                },
                self);
            return G_SOURCE_REMOVE;
          },
          this);
  } else if (name == "CreateSession") {
    ++createSessions;
    session = Register("session", caller, Option(options, "session_handle_token"), "org.freedesktop.portal.Session");
    openSessions_.push_back(session);
    if (backEnd_)
      g_dbus_connection_register_object(backEnd_, session.c_str(),
                                        g_dbus_node_info_lookup_interface(introspection_, "org.freedesktop.impl.portal.Session"),
                                        &vtable, this, nullptr, nullptr);
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&results, "{sv}", "session_handle", g_variant_new_string(session.c_str()));
    Respond(request, caller, 0, g_variant_builder_end(&results));
  } else if (name == "SelectDevices") {
    std::uint32_t types = 0;
    g_variant_lookup(options, "types", "u", &types);
    selectedTypes.push_back(types);
    Respond(request, caller, 0, NoResults());
  } else {  // Start
    ++starts;
    const char* parent = nullptr;
    g_variant_get_child(parameters, 1, "&s", &parent);
    parentWindows.emplace_back(parent);
    startRequest_ = request;
    startCaller_ = caller;
    if (onStart) onStart();
    if (!holdStartAnswer) AnswerStart();
  }
  g_variant_unref(options);
}

void FakePortal::AnswerStart() {
  GVariantBuilder results;
  g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
  if (startResponse == 0) g_variant_builder_add(&results, "{sv}", "devices", g_variant_new_uint32(grantedDevices));
  Respond(startRequest_, startCaller_, startResponse, g_variant_builder_end(&results));
  // A cancelled Start ends the session, as the desktop's portal does.
  if (startResponse != 0) openSessions_.clear();
}

void FakePortal::CloseSession() {
  // Dropped before the signal goes out, so a button event sent in answer to Closed is refused. The
  // session member keeps its path.
  openSessions_.erase(std::remove(openSessions_.begin(), openSessions_.end(), session), openSessions_.end());
  g_dbus_connection_emit_signal(bus_, nullptr, session.c_str(), "org.freedesktop.portal.Session", "Closed",
                                g_variant_new("(@a{sv})", NoResults()), nullptr);
}

}  // namespace windowtest

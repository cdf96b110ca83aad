/*
 * Makes one asynchronous portal call look like a blocking function while the main loop keeps
 * running. CallPortalRequest subscribes to the Response signal, sends the call, then waits first
 * for the method's reply and after it for the signal. OnReply and OnResponse run inside those
 * waits and record what arrives in a shared RequestState, from which the returned PortalAnswer is
 * built.
 */
#include "linux/PortalRequest.h"

#include "linux/MainLoopWait.h"

namespace desktop {
namespace {

// Held by shared_ptr from the waiting function, the subscription and the pending call, since a
// reply can arrive after the wait has timed out.
struct RequestState {
  std::string handle;  // the path the portal is expected to use; then the one it returned
  bool replied = false;
  bool callFailed = false;
  std::string error;
  bool answered = false;
  std::uint32_t response = 2;
  GVariant* results = nullptr;

  ~RequestState() {
    if (results) g_variant_unref(results);
  }
};
using SharedState = std::shared_ptr<RequestState>;

// The portal names the Request object after the caller's unique name (":1.42" gives "1_42") and
// the token, so its Response can be subscribed to before the call is made.
std::string ExpectedRequestPath(GDBusConnection* bus, const std::string& token) {
  std::string sender = g_dbus_connection_get_unique_name(bus);
  sender.erase(0, 1);
  for (char& c : sender)
    if (c == '.') c = '_';
  return std::string(PortalObjectPath) + "/request/" + sender + "/" + token;
}

void OnResponse(GDBusConnection*, const char*, const char* path, const char*, const char*, GVariant* parameters,
                gpointer data) {
  RequestState& state = **static_cast<SharedState*>(data);
  // The subscription matches Responses on every path, so the handle picks out this request's. A
  // second Response is dropped, or it would overwrite results and leak the first reference.
  if (state.answered || state.handle != path || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
  g_variant_get(parameters, "(u@a{sv})", &state.response, &state.results);
  state.answered = true;
}

void OnReply(GObject* bus, GAsyncResult* result, gpointer data) {
  auto* shared = static_cast<SharedState*>(data);
  RequestState& state = **shared;
  GError* error = nullptr;
  if (GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error)) {
    const char* handle = nullptr;
    // "&o" borrows the string from reply, so it is copied into handle before the unref.
    g_variant_get(reply, "(&o)", &handle);
    state.handle = handle;
    g_variant_unref(reply);
  } else {
    state.callFailed = true;
    g_dbus_error_strip_remote_error(error);
    state.error = error->message;
    g_error_free(error);
  }
  state.replied = true;
  delete shared;
}

void CloseRequest(GDBusConnection* bus, const std::string& handle) {
  g_dbus_connection_call(bus, PortalBusName, handle.c_str(), "org.freedesktop.portal.Request", "Close", nullptr,
                         nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, nullptr, nullptr);
}

}  // namespace

std::string NextPortalToken() {
  // One counter serves both kinds of token: the first CreateSession takes 1 for its session and 2
  // for its request.
  static unsigned serial = 0;
  return "morvane" + std::to_string(++serial);
}

PortalAnswer CallPortalRequest(GDBusConnection* bus, const char* method, GVariantBuilder* options,
                               const std::function<GVariant*(GVariant* options)>& arguments,
                               const RequestWaits& waits, const std::function<bool()>& gone) {
  const std::string token = NextPortalToken();
  auto state = std::make_shared<RequestState>();
  state->handle = ExpectedRequestPath(bus, token);
  const guint subscription = g_dbus_connection_signal_subscribe(
      bus, PortalBusName, "org.freedesktop.portal.Request", "Response", nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
      &OnResponse, new SharedState(state), [](gpointer data) { delete static_cast<SharedState*>(data); });
  g_variant_builder_add(options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  // The "(o)" reply type makes GDBus turn any other reply into an error, so OnReply can unpack it
  // unchecked.
  g_dbus_connection_call(bus, PortalBusName, PortalObjectPath, RemoteDesktopInterface, method,
                         arguments(g_variant_builder_end(options)), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE,
                         waits.replyMs, nullptr, &OnReply, new SharedState(state));

  PortalAnswer answer;
  WaitEnd end = WaitInMainLoop([&] { return state->replied || gone(); }, waits.replyMs, waits.endOnQuit);
  // The two limits add up: with 25000 and 120000 ms, Start can take 145 seconds.
  if (end == WaitEnd::Done && state->replied && !state->callFailed)
    end = WaitInMainLoop([&] { return state->answered || gone(); }, waits.responseMs, waits.endOnQuit);
  g_dbus_connection_signal_unsubscribe(bus, subscription);

  // Tested first, so an answer that did arrive counts even if the wait ended otherwise.
  if (state->answered) {
    answer.end = PortalAnswer::End::Response;
    answer.response = state->response;
    answer.results.reset(state->results);
    // The answer owns the reference now; left set, the destructor would release it a second time.
    state->results = nullptr;
  } else if (state->callFailed) {
    answer.end = PortalAnswer::End::CallFailed;
    answer.error = state->error;
  } else if (end == WaitEnd::Done) {
    answer.end = PortalAnswer::End::Gone;
  } else {
    // The desktop may still be asking: take its dialog away.
    CloseRequest(bus, state->handle);
    answer.end = end == WaitEnd::QuitRequested ? PortalAnswer::End::QuitRequested : PortalAnswer::End::NoAnswer;
  }
  return answer;
}

}  // namespace desktop

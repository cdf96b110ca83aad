#pragma once
// A stand-in for the desktop portal's RemoteDesktop interface on the test's private session bus, in
// the test's own process and main context: it answers CreateSession, SelectDevices and Start as it
// is told, records every call, and can close its session or leave the bus as a real desktop can.
// Beside it, on a connection of its own, the desktop's service behind it: it serves each session at
// the session's path (org.freedesktop.impl.portal.Session), and can leave the bus on its own.

#include <gio/gio.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace windowtest {

class FakePortal {
 public:
  // Connects to the session bus and takes the portal's name; fails the test when it cannot.
  FakePortal();
  ~FakePortal();
  FakePortal(const FakePortal&) = delete;
  FakePortal& operator=(const FakePortal&) = delete;

  // How Start is answered: at once, or only when AnswerStart is called.
  std::uint32_t startResponse = 0;  // 0 granted, 1 cancelled, 2 ended otherwise
  std::uint32_t grantedDevices = 2;
  bool holdStartAnswer = false;
  bool refuseButtons = false;  // NotifyPointerButton answers with an error
  // How many CreateSessions after the service's return are still answered with 2, as a busy
  // portal was seen to answer while it took up the returned service.
  int failuresAfterReturn = 0;
  // Run when Start arrives, before it is answered; and after each button event has been answered.
  std::function<void()> onStart;
  std::function<void(std::uint32_t state)> onButton;

  struct ButtonEvent {
    std::string session;
    std::int32_t button;
    std::uint32_t state;
    std::int64_t atUs;  // g_get_monotonic_time when it arrived
  };
  int createSessions = 0;
  std::vector<std::uint32_t> selectedTypes;  // the types of each SelectDevices
  int starts = 0;
  std::vector<ButtonEvent> buttons;
  std::vector<std::string> closedRequests;  // Request.Close calls: the dialogs taken away
  std::vector<std::string> closedSessions;  // Session.Close calls
  std::vector<std::string> backEndClosed;   // the service's Session.Close calls
  std::vector<std::string> parentWindows;   // the parent_window of each Start
  std::string session;                      // the latest session created

  void AnswerStart();
  // The desktop ends the latest session (the user stops the sharing): its Closed signal.
  void CloseSession();
  // The portal's process goes away: its name leaves the bus.
  void Leave();
  // The service behind the portal goes away; the portal keeps its sessions. The next
  // CreateSession is answered with 2 and brings it back 300 ms later, as the bus starts it again;
  // it serves RemoteDesktop 200 ms after it has taken its name, and every CreateSession before
  // that is answered with 2 too.
  void LeaveBackEnd();
  void JoinBackEnd();
  void ServeRemoteDesktop();

  // Called from the bus.
  void Handle(GDBusMethodInvocation* invocation, const char* path, const char* interface, const char* method,
              GVariant* parameters);

 private:
  std::string Register(const std::string& kind, const std::string& sender, const std::string& token,
                       const char* interface);
  void Respond(const std::string& request, const std::string& destination, std::uint32_t response,
               GVariant* results);

  GDBusConnection* bus_ = nullptr;
  GDBusConnection* backEnd_ = nullptr;
  guint rejoin_ = 0;
  guint serve_ = 0;
  bool serving_ = false;  // the service is on the bus and serves RemoteDesktop
  int failuresLeft_ = 0;
  GDBusNodeInfo* introspection_ = nullptr;
  std::vector<std::string> openSessions_;
  std::string startRequest_, startCaller_;
};

}  // namespace windowtest

#include "linux/PortalInput.h"

#include <memory>
#include <string>
#include <vector>

#include "description/Exceptions.h"
#include "input/ClickPulse.h"
#include "linux/Application.h"
#include "linux/InputMessages.h"
#include "linux/MainLoopWait.h"
#include "linux/PortalSession.h"

namespace desktop {
namespace {

// Stop and Start would ask again; a program that is about to end does not say so.
std::string WithAskAgain(const std::string& text) { return Terminated() ? text : text + messages::AskAgain; }

// Why a press cannot be sent: there is no session.
std::string NoSessionText(const PortalSession& session) {
  if (session.Asking()) return messages::StillAsking;
  const char* why = messages::NoRemoteControl;
  switch (session.End()) {
    case SessionEnd::NotOpened: break;
    case SessionEnd::ByDesktop: why = messages::EndedByDesktop; break;
    case SessionEnd::Portal: why = messages::EndedWithPortal; break;
    case SessionEnd::BackEnd: why = messages::EndedWithBackEnd; break;
    case SessionEnd::Bus: why = messages::EndedWithBus; break;
  }
  return WithAskAgain(messages::ClickNotSent + std::string(why));
}

// Why a release cannot be sent: the session of its press ended during the hold. When the portal
// left, the desktop's side of the session has been closed (or could not be) to free the button.
std::string LostReleaseText(const PortalSession& session) {
  if (session.Alive()) return WithAskAgain(messages::ReleaseNotSent + std::string(messages::NewSessionDuringClick));
  std::string why;
  switch (session.End()) {
    case SessionEnd::NotOpened:
    case SessionEnd::ByDesktop: why = messages::EndedByDesktopDuringClick; break;
    case SessionEnd::BackEnd: why = messages::EndedWithBackEndDuringClick; break;
    case SessionEnd::Bus: why = messages::EndedWithBusDuringClick; break;
    case SessionEnd::Portal: {
      why = messages::EndedWithPortalDuringClick;
      const std::shared_ptr<PendingCall> close = session.BackEndClose();
      if (close) WaitInMainLoop([&] { return close->done; }, PortalTimeouts().clickMs, false);
      why += close && close->done && close->error.empty() ? messages::ButtonFreedThroughBackEnd
                                                          : messages::ButtonMayStayDown;
      break;
    }
  }
  return WithAskAgain(messages::ReleaseNotSent + why);
}

class PortalPath : public InputPath {
 public:
  void Prepare(GtkWidget* window) override { ThePortalSession().Open(window); }

  void SendButtonEvent(std::uint32_t flags) override {
    if (flags & input::LeftDown) Press();
    if (flags & input::LeftUp) Release();
  }

 private:
  struct HeldPress {
    unsigned generation = 0;
    std::shared_ptr<PendingCall> call;
  };

  // The press leaves without waiting for its reply, as an XTest event does, so that the hold runs
  // from the moment it was sent; the reply is looked at with the release's.
  void Press() {
    PortalSession& session = ThePortalSession();
    if (!session.Alive()) throw Exception(NoSessionText(session));
    held_.push_back({session.Generation(), session.NotifyPointerButton(true)});
  }

  void Release() {
    // Pulses nest (a tick during a hold), so the release belongs to the latest press still held.
    HeldPress press;
    if (!held_.empty()) {
      press = held_.back();
      held_.pop_back();
    }
    PortalSession& session = ThePortalSession();
    // A session opened since (Stop and Start during the hold) never saw this press.
    if (!session.Alive() || (press.call && session.Generation() != press.generation))
      throw Exception(LostReleaseText(session));
    const std::shared_ptr<PendingCall> release = session.NotifyPointerButton(false);
    const auto answered = [&] { return release->done && (!press.call || press.call->done); };
    // A close meanwhile does not end the wait: the scan goes on to its end, as during a hold.
    if (WaitInMainLoop(answered, PortalTimeouts().clickMs, false) != WaitEnd::Done) {
      session.Forget();
      throw Exception(messages::ClickNotAnswered);
    }
    if (press.call && !press.call->error.empty()) {
      session.Forget();
      throw Exception(std::string(messages::ClickRefused) + " (" + press.call->error + ")");
    }
    if (!release->error.empty()) {
      session.Forget();
      throw Exception(std::string(messages::ReleaseRefused) + " (" + release->error + ")");
    }
  }

  std::vector<HeldPress> held_;
};

}  // namespace

InputPath& PortalInputPath() {
  static PortalPath path;
  return path;
}

}  // namespace desktop

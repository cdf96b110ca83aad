#include "linux/PortalInput.h"

#include <memory>
#include <vector>

#include "description/Exceptions.h"
#include "input/ClickPulse.h"
#include "linux/InputMessages.h"
#include "linux/MainLoopWait.h"
#include "linux/PortalSession.h"

namespace desktop {
namespace {

class PortalPath : public InputPath {
 public:
  void Prepare(GdkDisplay*) override { ThePortalSession().Open(); }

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
    if (!session.Alive()) throw Exception(messages::RemoteControlEnded);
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
      throw Exception(messages::ReleaseNotSent);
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

#include "forms/ApplicationHost.h"

#include "description/Exceptions.h"

namespace forms {
namespace {
ApplicationHost* host = nullptr;
}

void SetApplicationHost(ApplicationHost* newHost) { host = newHost; }
ApplicationHost* Host() { return host; }

void ShowException(const std::exception_ptr& error) noexcept {
  if (host) {
    host->HandleException(error);
    return;
  }
  // Only before an application object exists: there is no owner and no title yet.
  try {
    MessageBoxA(nullptr, DescribeException(error).message.c_str(), nullptr, MB_OK | MB_ICONERROR);
  } catch (...) {
  }
}

}  // namespace forms

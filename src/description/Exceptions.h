#pragma once
// The exceptions of the component layer. Every failure of the system is one of these; the texts are
// the system's own, in the ANSI code page 1252.

#include <exception>
#include <string>

namespace messages {
constexpr char NotEnoughTimers[] = "Nicht gen\xFCgend Timer verf\xFCgbar";
constexpr char CannotInsertLine[] = "Zeile kann nicht eingef\xFCgt werden";
constexpr char ListIndexTooLarge[] = "Listenindex \xFC" "berschreitet das Maximum (%d)";
}  // namespace messages

class Exception : public std::exception {
 public:
  explicit Exception(std::string message);
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  virtual const char* ClassName() const noexcept { return "Exception"; }
  // Where the exception was raised: the code that constructed it.
  const void* Address() const noexcept { return address_; }

 private:
  std::string message_;
  const void* address_;
};

class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EOutOfResources"; }
};

class EStringListError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EStringListError"; }
};

// "Listenindex überschreitet das Maximum (3)" for index 3.
std::string ListIndexMessage(int index);

// The message of whatever was thrown: an Exception's message, a standard exception's what(), or
// nothing for anything else. The class name goes with it for reports.
struct ExceptionInfo {
  std::string className;
  std::string message;
  const void* address = nullptr;  // null when unknown
};
ExceptionInfo DescribeException(const std::exception_ptr& error);

// A form description that can't be read: bad syntax, or an unknown class, property or handler.
class EReadError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EReadError"; }
};

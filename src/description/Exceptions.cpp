#include "description/Exceptions.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

// Not inlined, so that the return address lies in the code that raises the exception.
__attribute__((noinline)) Exception::Exception(std::string message)
    : message_(std::move(message)), address_(__builtin_return_address(0)) {}

std::string ListIndexMessage(int index) {
  char text[sizeof messages::ListIndexTooLarge + 16];
  std::snprintf(text, sizeof text, messages::ListIndexTooLarge, index);
  return text;
}

namespace {

// The class name as the source spells it ("std::bad_alloc"), not as the compiler encodes it.
std::string ReadableClassName(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : type.name();
  std::free(readable);
  return name;
}

}  // namespace

ExceptionInfo DescribeException(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return {e.ClassName(), e.Message(), e.Address()};
  } catch (const std::exception& e) {
    return {ReadableClassName(typeid(e)), e.what(), nullptr};
  } catch (...) {
    return {"Exception", "", nullptr};
  }
}

#include "forms/Exceptions.h"

#include <cstdio>
#include <typeinfo>

// Not inlined, so that the return address lies in the code that raises the exception.
__attribute__((noinline)) Exception::Exception(std::string message)
    : message_(std::move(message)), address_(__builtin_return_address(0)) {}

std::string ListIndexMessage(int index) {
  char text[sizeof messages::ListIndexTooLarge + 16];
  std::snprintf(text, sizeof text, messages::ListIndexTooLarge, index);
  return text;
}

ExceptionInfo DescribeException(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return {e.ClassName(), e.Message(), e.Address()};
  } catch (const std::exception& e) {
    return {typeid(e).name(), e.what(), nullptr};
  } catch (...) {
    return {"Exception", "", nullptr};
  }
}

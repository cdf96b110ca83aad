#include "forms/Exceptions.h"

#include <cstdio>
#include <typeinfo>

std::string ListIndexMessage(int index) {
  char text[sizeof messages::ListIndexTooLarge + 16];
  std::snprintf(text, sizeof text, messages::ListIndexTooLarge, index);
  return text;
}

ExceptionInfo DescribeException(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return {e.ClassName(), e.Message()};
  } catch (const std::exception& e) {
    return {typeid(e).name(), e.what()};
  } catch (...) {
    return {"Exception", ""};
  }
}

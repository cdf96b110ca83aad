# The designed window's table (designed_window.txt), compiled into the tests that read it: the
# Windows tests run under Wine, where the source folder's path names no file. A change of the table
# configures the build again.
include_guard(GLOBAL)
set(MORVANE_DESIGNED_WINDOW ${PROJECT_SOURCE_DIR}/tests/shared/designed_window.txt)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MORVANE_DESIGNED_WINDOW})
file(READ ${MORVANE_DESIGNED_WINDOW} MORVANE_DESIGNED_WINDOW_TEXT)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/tests/shared/DesignedWindowText.h
  CONTENT "#pragma once\nconstexpr char designedWindowText[] = R\"table(@MORVANE_DESIGNED_WINDOW_TEXT@)table\";\n"
  @ONLY)

function(morvane_designed_window target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/shared/DesignedWindow.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/shared ${PROJECT_BINARY_DIR}/tests/shared)
endfunction()

# What the tests of every tier share (this folder): the designed window's table (designed_window.txt)
# and the variants of the form description. The table is compiled into the tests that read it: the
# Windows tests run under Wine, where the source folder's path names no file. A change of the table
# configures the build again.
include_guard(GLOBAL)
set(MORVANE_DESIGNED_WINDOW ${PROJECT_SOURCE_DIR}/tests/shared/designed_window.txt)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MORVANE_DESIGNED_WINDOW})
file(READ ${MORVANE_DESIGNED_WINDOW} MORVANE_DESIGNED_WINDOW_TEXT)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/tests/shared/DesignedWindowText.h
  CONTENT "#pragma once\nconstexpr char designedWindowText[] = R\"table(@MORVANE_DESIGNED_WINDOW_TEXT@)table\";\n"
  @ONLY)

function(morvane_shared_tests target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/shared/DesignedWindow.cpp
                                   ${PROJECT_SOURCE_DIR}/tests/shared/DescriptionFaults.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/shared ${PROJECT_BINARY_DIR}/tests/shared)
endfunction()

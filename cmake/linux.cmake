# The native Linux program: the shared core with Linux bindings, a GTK 3 front-end, XTest input.

include(CheckPIESupported)
check_pie_supported()
find_package(PkgConfig REQUIRED)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst x11)

# Files compiled in as bytes: the form description and the window icon.
function(morvane_embed target input symbol)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
    COMMENT "Embedding ${input}")
  target_sources(${target} PRIVATE ${output})
endfunction()

# The GTK 3 / X11 front-end with the Linux bindings of the platform-free layers' seams.
morvane_layer(morvane_linux
  SOURCES
    linux/Application.cpp linux/SessionEnd.cpp linux/GlibTimer.cpp linux/XTestInput.cpp linux/WindowLook.cpp
    linux/MainWindow.cpp linux/Program.cpp linux/LostDisplay.cpp linux/InputPath.cpp linux/MainLoopWait.cpp
    linux/PortalRequest.cpp linux/PortalSession.cpp linux/PortalBackEnd.cpp linux/ParentWindow.cpp linux/PortalInput.cpp
    linux/AccessibilityBus.cpp linux/ExceptionBox.cpp linux/ListBoxKeys.cpp linux/TitleRule.cpp
    linux/SystemClock.cpp linux/LcTime.cpp linux/LcTimeSource.cpp
    linux/RegionalCalls_linux.cpp linux/InputCalls_linux.cpp
  HEADERS linux/InputMessages.h
  LINKS morvane_description morvane_schedule morvane_input morvane_text PkgConfig::GTK3 PkgConfig::XTST)
morvane_embed(morvane_linux ${PROJECT_SOURCE_DIR}/res/MainForm.dfm MainFormDescription)
morvane_embed(morvane_linux ${PROJECT_SOURCE_DIR}/res/morvane.png MorvaneIcon)

add_executable(morvane src/linux/Main.cpp)
target_link_libraries(morvane PRIVATE morvane_linux)
target_compile_options(morvane PRIVATE ${MORVANE_WARNINGS})
target_link_options(morvane PRIVATE $<$<CONFIG:Release>:-s>)
# The C runtime's objects bring the compiler's name and version (.comment), which the program does
# not need.
add_custom_command(TARGET morvane POST_BUILD COMMAND ${CMAKE_STRIP} --remove-section=.comment $<TARGET_FILE:morvane>)
set_target_properties(morvane PROPERTIES OUTPUT_NAME morvane RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                                         POSITION_INDEPENDENT_CODE ON)

if(BUILD_TESTING)
  add_subdirectory(tests/linux)
  add_subdirectory(tests/wayland)
endif()

# Debian's hardening flags, as dpkg-buildflags gives them with hardening=+all: checked buffer
# functions, stack protector, position-independent executable, relocations read-only and bound at
# start. Set here rather than read from dpkg-buildflags, so that every way of building the program
# builds it alike; the buffer checks need the optimiser, so not in Debug builds. A folder's targets
# build with the flags as they stand at the end of the folder, so these reach the program and every
# library of this folder, which the tests link too, but not the tests' own code in tests/linux,
# whose folder took the flags before.
string(APPEND CMAKE_CXX_FLAGS " -fstack-protector-strong -Wformat -Werror=format-security")
foreach(config RELEASE RELWITHDEBINFO MINSIZEREL)
  string(APPEND CMAKE_CXX_FLAGS_${config} " -D_FORTIFY_SOURCE=2")
endforeach()
string(APPEND CMAKE_EXE_LINKER_FLAGS " -Wl,-z,relro -Wl,-z,now")

include(cmake/linux-package.cmake)

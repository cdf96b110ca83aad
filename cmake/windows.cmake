# The Windows program, its Win32 layers and the tests that run under Wine.

# No DLL beyond Windows' own: the C++ and C runtimes are linked in.
set(MORVANE_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)

# The version in VERSIONINFO is the project's (CMakeLists.txt); every target that compiles the
# resource script finds the generated header.
configure_file(cmake/MorvaneVersion.h.in ${PROJECT_BINARY_DIR}/generated/MorvaneVersion.h @ONLY)
include_directories(${PROJECT_BINARY_DIR}/generated)

# Byte for byte the same program from the same sources, whenever and wherever it is built: no
# link time in the PE header (GNU ld and lld both take this option in their mingw modes; the
# header's checksum follows from it). The Release program has no debug information, so no
# source or build folder is written into it either.
set(MORVANE_REPRODUCIBLE -Wl,--no-insert-timestamp)

# The Win32 layers, each linked to the layers below it (forms <- ui <- app, over the platform-free
# ones): an include of a layer above fails to compile. app/ binds the seams of schedule/ and input/.
morvane_layer(morvane_forms
  SOURCES
    forms/ApplicationHost.cpp forms/Win32Calls.cpp forms/Window.cpp forms/Component.cpp
    forms/Control.cpp forms/WinControl.cpp forms/Font.cpp forms/Form.cpp forms/Panel.cpp
    forms/Label.cpp forms/Button.cpp forms/ListBox.cpp forms/Edit.cpp forms/Timer.cpp
    forms/FormReader.cpp
  HEADERS forms/Published.h
  LINKS morvane_description user32 gdi32 kernel32)
morvane_layer(morvane_ui SOURCES ui/MainForm_Unit.cpp LINKS morvane_forms morvane_schedule morvane_input)
morvane_layer(morvane_app
  SOURCES
    app/Application.cpp app/ExceptionDisplay.cpp app/StartShowState.cpp app/Startup.cpp
    app/RegionalCalls_win32.cpp app/InputCalls_win32.cpp
  LINKS morvane_ui morvane_text morvane_startup)

# The resource script, compiled once; the program, the in-process tests and the scan benchmark
# link its object. It takes in the form description, the icon and the manifest, which windres
# reads without telling the build: the object is rebuilt when one of them changes.
add_library(morvane_resources OBJECT res/morvane.rc)
set_source_files_properties(res/morvane.rc PROPERTIES OBJECT_DEPENDS
  "${PROJECT_SOURCE_DIR}/res/MainForm.dfm;${PROJECT_SOURCE_DIR}/res/mainicon.ico;${PROJECT_SOURCE_DIR}/res/morvane.manifest")

add_executable(morvane WIN32 src/app/Main.cpp)
target_link_libraries(morvane PRIVATE morvane_app morvane_resources)
target_compile_options(morvane PRIVATE ${MORVANE_WARNINGS})
target_link_options(morvane PRIVATE ${MORVANE_STATIC_RUNTIME} ${MORVANE_REPRODUCIBLE} $<$<CONFIG:Release>:-s>)
set_target_properties(morvane PROPERTIES OUTPUT_NAME morvane)

# A test program whose every test runs under Wine on an X display, a Wine prefix and a wineserver
# of its own (the prefix copied from the template that the e2e_prefix test prepares), in a
# process-id namespace of its own: Wine's clients and their wineserver share it, as they must (the
# wineserver signals its clients by the ids they tell it).
function(morvane_own_desktop target)
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR
    "${MORVANE_OWN_PID_NAMESPACE};${PROJECT_SOURCE_DIR}/tests/tools/own_desktop.sh")
endfunction()

if(BUILD_TESTING)
  add_subdirectory(tests/support)
  add_subdirectory(tests/windows)
  add_subdirectory(tests/tools)
  add_subdirectory(tests/e2e)
  add_subdirectory(tests/reliability)
  add_subdirectory(bench)
endif()


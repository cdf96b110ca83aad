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

add_library(morvane_win STATIC
  src/schedule/RegionalSettings.cpp
  src/input/SystemCallsWin32.cpp
  src/forms/ApplicationHost.cpp
  src/forms/SystemCalls.cpp
  src/forms/Window.cpp
  src/forms/Component.cpp
  src/forms/Control.cpp
  src/forms/WinControl.cpp
  src/forms/Font.cpp
  src/forms/Form.cpp
  src/forms/Panel.cpp
  src/forms/Label.cpp
  src/forms/Button.cpp
  src/forms/ListBox.cpp
  src/forms/Edit.cpp
  src/forms/Timer.cpp
  src/forms/FormReader.cpp
  src/ui/MainForm_Unit.cpp
  src/app/Application.cpp
  src/app/ExceptionDisplay.cpp
  src/app/StartShowState.cpp
  src/app/Units.cpp
  src/app/Startup.cpp
)
target_link_libraries(morvane_win PUBLIC morvane_logic user32 gdi32 kernel32)
target_compile_options(morvane_win PRIVATE ${MORVANE_WARNINGS})

add_executable(morvane WIN32 src/app/Main.cpp res/morvane.rc)
target_link_libraries(morvane PRIVATE morvane_win)
target_compile_options(morvane PRIVATE ${MORVANE_WARNINGS})
target_link_options(morvane PRIVATE ${MORVANE_STATIC_RUNTIME} ${MORVANE_REPRODUCIBLE} $<$<CONFIG:Release>:-s>)
set_target_properties(morvane PROPERTIES OUTPUT_NAME morvane)

# A test program whose every test runs under Wine on an X display, a Wine prefix and a wineserver
# of its own (the prefix copied from the template that the e2e_prefix test prepares).
function(morvane_own_desktop target)
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/tools/own_desktop.sh)
endfunction()

add_subdirectory(tests/support)
add_subdirectory(tests/windows)
add_subdirectory(tests/tools)
add_subdirectory(tests/e2e)
add_subdirectory(tests/reliability)
add_subdirectory(bench)

# The resource script takes in the form description, the icon and the manifest, which windres
# reads without telling the build: every target that compiles the script, in every folder, is
# rebuilt when one of them changes.
set(MORVANE_RESOURCE_INPUTS
  ${PROJECT_SOURCE_DIR}/res/MainForm.dfm
  ${PROJECT_SOURCE_DIR}/res/mainicon.ico
  ${PROJECT_SOURCE_DIR}/res/morvane.manifest
)
function(morvane_resource_inputs_in directory)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/res/morvane.rc DIRECTORY ${directory}
    PROPERTIES OBJECT_DEPENDS "${MORVANE_RESOURCE_INPUTS}")
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    morvane_resource_inputs_in(${subdirectory})
  endforeach()
endfunction()
morvane_resource_inputs_in(${PROJECT_SOURCE_DIR})

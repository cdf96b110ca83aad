# The native Linux program: the shared core with Linux bindings, a GTK 3 front-end, XTest input.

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

# The Linux bindings that need no toolkit, over the shared platform-free parts.
morvane_layer(morvane_linux_core
  SOURCES
    linux/Cp1252.cpp linux/SystemClock.cpp linux/FormLayout.cpp linux/LcTime.cpp
    linux/LcTimeSource.cpp linux/RegionalSettingsLinux.cpp schedule/RegionalSettings.cpp
  LINKS morvane_forms_core morvane_schedule_core morvane_input_core morvane_app_text)

# The GTK 3 / X11 front-end.
morvane_layer(morvane_linux_ui
  SOURCES
    linux/Application.cpp linux/SessionEnd.cpp linux/Timer.cpp linux/XTestInput.cpp linux/WindowLook.cpp
    linux/MainForm.cpp linux/Program.cpp
  HEADERS linux/InputMessages.h
  LINKS morvane_linux_core PkgConfig::GTK3 PkgConfig::XTST)
morvane_embed(morvane_linux_ui ${PROJECT_SOURCE_DIR}/res/MainForm.dfm MainFormDescription)
morvane_embed(morvane_linux_ui ${PROJECT_SOURCE_DIR}/res/morvane.png MorvaneIcon)

add_executable(morvane src/linux/Main.cpp)
target_link_libraries(morvane PRIVATE morvane_linux_ui)
target_compile_options(morvane PRIVATE ${MORVANE_WARNINGS})
target_link_options(morvane PRIVATE $<$<CONFIG:Release>:-s>)
set_target_properties(morvane PROPERTIES OUTPUT_NAME morvane RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_subdirectory(tests/linux)

# The Debian package: cpack --preset linux (after the build) writes build/linux/morvane_*.deb with
# the program, its desktop file and icon; its dependencies come from dpkg-shlibdeps.
install(TARGETS morvane RUNTIME DESTINATION bin)
install(FILES res/linux/morvane.desktop DESTINATION share/applications)
install(FILES res/morvane.png DESTINATION share/icons/hicolor/48x48/apps)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VENDOR "Morvane")
set(CPACK_PACKAGE_CONTACT "Morvane developers <morvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "presses the left mouse button at times of day that you list")
set(CPACK_PACKAGE_DESCRIPTION "Type times into the list and press Start: once a minute every entry is compared
with the current time as LC_TIME writes it, and each one that matches presses the left mouse button
where the pointer is, for 100 ms. Clicks reach X11 windows (under Wayland: X11 programs only).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

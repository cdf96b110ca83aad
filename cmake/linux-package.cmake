# The Debian package: cpack --preset linux (after the build) writes build/linux/morvane_*.deb with
# the program, its desktop entry, icons, manual page and AppStream metadata, and the copyright and
# changelog Debian asks for; its dependencies come from dpkg-shlibdeps. The same commit gives the
# same .deb: its members carry the commit's time (cmake/linux-package-time.cmake) and fixed modes
# (cmake/linux-package-modes.cmake, cmake/linux-package-members.cmake).

find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(GZIP gzip REQUIRED)

set(package_files ${CMAKE_BINARY_DIR}/package-files)
set(linux_res ${PROJECT_SOURCE_DIR}/res/linux)
configure_file(${linux_res}/morvane.1.in ${package_files}/morvane.1 @ONLY)
# -n: no name and time in the gzip header.
add_custom_command(
  OUTPUT ${package_files}/morvane.1.gz
  COMMAND ${GZIP} -9n -c ${package_files}/morvane.1 > ${package_files}/morvane.1.gz
  DEPENDS ${package_files}/morvane.1)
add_custom_command(
  OUTPUT ${package_files}/changelog.gz
  COMMAND ${GZIP} -9n -c ${linux_res}/changelog > ${package_files}/changelog.gz
  DEPENDS ${linux_res}/changelog)
# The folder is made afresh: the package takes all of it, and an icon that the script no longer
# makes must not stay from an earlier build.
add_custom_command(
  OUTPUT ${package_files}/icons/scalable/apps/morvane.svg
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${package_files}/icons
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/res/make_icon.py --hicolor ${package_files}/icons
  DEPENDS ${PROJECT_SOURCE_DIR}/res/make_icon.py)
add_custom_target(morvane_package_files DEPENDS
  ${package_files}/morvane.1.gz ${package_files}/changelog.gz ${package_files}/icons/scalable/apps/morvane.svg)
# Built with the program, so that a build of the program alone can be packed.
add_dependencies(morvane morvane_package_files)

install(TARGETS morvane RUNTIME DESTINATION bin)
install(FILES ${linux_res}/morvane.desktop DESTINATION share/applications)
install(DIRECTORY ${package_files}/icons/ DESTINATION share/icons/hicolor)
install(FILES ${linux_res}/invalid.morvane.morvane.metainfo.xml DESTINATION share/metainfo)
install(FILES ${package_files}/morvane.1.gz DESTINATION share/man/man1)
install(FILES ${linux_res}/copyright ${package_files}/changelog.gz DESTINATION share/doc/morvane)
install(FILES ${linux_res}/morvane.lintian-overrides DESTINATION share/lintian/overrides RENAME morvane)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VENDOR "Morvane developers")
# The project has no domain of its own: .invalid is reserved for names that are none.
set(CPACK_PACKAGE_CONTACT "Morvane developers <developers@morvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "presses the left mouse button at times of day that you list")
# Debian's description lines: at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Type times into the list and press Start: once a minute every entry is
compared with the current time as LC_TIME writes it, and each one that matches
presses the left mouse button where the pointer is, for 100 ms. The clicks go
to X11 windows, or through the desktop portal in a Wayland session.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Modes that do not follow the umask of whoever packs.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/linux-package-modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/linux-package-members.cmake)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_MORVANE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/linux-package-time.cmake)
include(CPack)

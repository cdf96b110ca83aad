# Run by cpack after it packs. cpack writes the three members of a .deb (debian-binary,
# control.tar.gz, data.tar.gz) with the modes its umask gave their files, and those modes stand in
# the ar headers; they become 100644, as dpkg-deb writes them, so that the umask of whoever packs
# is not in the package.

set(mode_text "${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode")
file(WRITE "${mode_text}" "100644  ")  # the header's mode field: octal, eight characters
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  file(SIZE "${deb}" size)
  set(offset 8)  # after "!<arch>\n"
  while(offset LESS size)
    # A member's header: name 16, time 12, owner 6, group 6, mode 8, size 10, "`\n" 2.
    file(READ "${deb}" header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    if(NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${deb}: no ar member header at byte ${offset}")
    endif()
    math(EXPR mode_offset "${offset} + 40")
    execute_process(COMMAND dd "of=${deb}" bs=1 seek=${mode_offset} conv=notrunc status=none
                    INPUT_FILE "${mode_text}" RESULT_VARIABLE dd_result)
    if(NOT dd_result EQUAL 0)
      message(FATAL_ERROR "${deb}: could not write the mode of the member at byte ${offset}")
    endif()
    math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")  # members are padded to even
  endwhile()
endforeach()

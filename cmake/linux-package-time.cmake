# Read by cpack before it packs: the time the .deb's members carry is SOURCE_DATE_EPOCH when set,
# else the last commit's time, as for the zip of the Windows program; so cpack --preset linux and
# scripts/release give the same .deb from the same commit, whenever they run.

if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(
    COMMAND git -C ${CPACK_MORVANE_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE git_result ERROR_QUIET)
  if(git_result EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
  else()
    message(WARNING "No commit time (not a git checkout?): the package's members carry the time of "
                    "packing. Set SOURCE_DATE_EPOCH for a package that does not depend on it.")
  endif()
endif()

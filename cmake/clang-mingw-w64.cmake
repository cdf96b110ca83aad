# Cross build of the Windows program with clang and lld against Debian's mingw-w64 headers, CRT and
# the posix flavour of mingw g++'s libstdc++; tests run under Wine. The second compiler: it catches
# what g++ lets pass. The clang is the one the Debian release ships (scripts/lib/releases).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MORVANE_TRIPLE x86_64-w64-windows-gnu)
set(MORVANE_MINGW_ROOT /usr/x86_64-w64-mingw32)
# The folder of the posix mingw g++'s own libraries and headers (.../12-posix on Debian 12).
execute_process(COMMAND x86_64-w64-mingw32-g++-posix -print-libgcc-file-name
  OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS "${libgcc}")
  message(FATAL_ERROR "x86_64-w64-mingw32-g++-posix names no libgcc (${libgcc}): is g++-mingw-w64-x86-64-posix installed?")
endif()
get_filename_component(MORVANE_MINGW_GCC "${libgcc}" DIRECTORY)

# The release's clang: this machine's codename (/etc/os-release) looked up in scripts/lib/releases.
file(STRINGS /etc/os-release codename REGEX "^VERSION_CODENAME=")
string(REGEX REPLACE "^VERSION_CODENAME=\"?([^\"]*)\"?$" "\\1" codename "${codename}")
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../scripts/lib/releases release REGEX "^${codename}[ \t]")
if(codename STREQUAL "" OR release STREQUAL "")
  message(FATAL_ERROR "no clang for the Debian release '${codename}' in scripts/lib/releases")
endif()
string(REGEX REPLACE "^[^ \t]+[ \t]+([0-9]+).*" "\\1" MORVANE_CLANG_VERSION "${release}")

set(CMAKE_C_COMPILER clang-${MORVANE_CLANG_VERSION})
set(CMAKE_CXX_COMPILER clang++-${MORVANE_CLANG_VERSION})
set(CMAKE_C_COMPILER_TARGET ${MORVANE_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${MORVANE_TRIPLE})
# Set here, not on the command line: a CMAKE_RC_COMPILER given beside a toolchain file makes
# CMake configure a native build without a word.
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# clang does not find Debian's .../N-posix libstdc++ by itself. The sysroot keeps the host's
# /usr/include out of the search path; the posix libstdc++ needs winpthreads (-pthread).
set(CMAKE_SYSROOT ${MORVANE_MINGW_ROOT})
set(CMAKE_CXX_FLAGS_INIT
  "-isystem ${MORVANE_MINGW_GCC}/include/c++ -isystem ${MORVANE_MINGW_GCC}/include/c++/x86_64-w64-mingw32 -isystem ${MORVANE_MINGW_GCC}/include/c++/backward -pthread")
set(CMAKE_C_FLAGS_INIT "-pthread")
# lld by its versioned name: Debian's unversioned ld.lld comes from another package.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld-${MORVANE_CLANG_VERSION} -L${MORVANE_MINGW_GCC} -pthread")

set(CMAKE_FIND_ROOT_PATH ${MORVANE_MINGW_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The test programs run under Wine through a launcher that says how a failed one ended.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/tools/wine_test.sh)

# Cross build of the Windows program with clang and lld against Debian's mingw-w64 headers, CRT and
# the posix flavour of mingw g++ 12's libstdc++; tests run under Wine. The second compiler: it
# catches what g++ lets pass.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MORVANE_TRIPLE x86_64-w64-windows-gnu)
set(MORVANE_MINGW_ROOT /usr/x86_64-w64-mingw32)
set(MORVANE_MINGW_GCC /usr/lib/gcc/x86_64-w64-mingw32/12-posix)

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET ${MORVANE_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${MORVANE_TRIPLE})
# Set here, not on the command line: a CMAKE_RC_COMPILER given beside a toolchain file makes
# CMake configure a native build without a word.
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# clang does not find Debian's .../12-posix libstdc++ by itself. The sysroot keeps the host's
# /usr/include out of the search path; the posix libstdc++ needs winpthreads (-pthread).
set(CMAKE_SYSROOT ${MORVANE_MINGW_ROOT})
set(CMAKE_CXX_FLAGS_INIT
  "-isystem ${MORVANE_MINGW_GCC}/include/c++ -isystem ${MORVANE_MINGW_GCC}/include/c++/x86_64-w64-mingw32 -isystem ${MORVANE_MINGW_GCC}/include/c++/backward -pthread")
set(CMAKE_C_FLAGS_INIT "-pthread")
# lld-14 by its versioned name: Debian's unversioned ld.lld comes from another package.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld-14 -L${MORVANE_MINGW_GCC} -pthread")

set(CMAKE_FIND_ROOT_PATH ${MORVANE_MINGW_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The test programs run under Wine through a launcher that says how a failed one ended.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/tools/wine_test.sh)

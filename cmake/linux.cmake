# The Linux desktop program: the shared core, its Linux bindings and the tests of the Linux build.

# The shared core with the Linux bindings that need no toolkit.
add_library(morvane_linux_core STATIC
  src/schedule/TimeSettings.cpp
  src/schedule/ClockText.cpp
  src/schedule/MinuteScan.cpp
  src/input/Delay.cpp
  src/input/ClickPulse.cpp
  src/forms/Exceptions.cpp
  src/forms/FormDescription.cpp
  src/app/ApplicationTitle.cpp
  src/app/ExceptionText.cpp
  src/linux/LcTime.cpp
  src/linux/LcTimeSource.cpp
)
target_include_directories(morvane_linux_core PUBLIC src)
target_compile_options(morvane_linux_core PRIVATE ${MORVANE_WARNINGS})

add_subdirectory(tests/linux)

// QueryPerformanceCounter in milliseconds: one clock for every process of a run, so that the probe's
// times and the recorder's can be subtracted from each other.
#pragma once

#include <windows.h>

inline double NowMs() {
  static const double countsPerMs = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / countsPerMs;
}

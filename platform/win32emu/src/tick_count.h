// Milliseconds of a monotonic clock, wrapping at 2^32 like GetTickCount: the time stamps of messages.
#pragma once

#include <windows.h>

#include <chrono>

namespace win32emu {

inline DWORD TickCount() {
  using namespace std::chrono;
  return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace win32emu

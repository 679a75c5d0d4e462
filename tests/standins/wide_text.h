// Wide texts for the service operations, built from ASCII so that one source serves both WCHAR types.
#ifndef STANDINS_TEST_WIDE_TEXT_H
#define STANDINS_TEST_WIDE_TEXT_H

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

// The units of `ascii` (embedded zeros allowed through `length`) and a terminating zero.
inline std::vector<WCHAR> Wide(const char* ascii, size_t length) {
  std::vector<WCHAR> units(ascii, ascii + length);
  units.push_back(0);
  return units;
}
inline std::vector<WCHAR> Wide(const std::string& ascii) { return Wide(ascii.data(), ascii.size()); }

// The ASCII form of `count` 16-bit units, for readable comparisons.
template <typename Unit>
std::string Narrow(const Unit* units, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += static_cast<char>(units[i]);
  return text;
}

#endif  // STANDINS_TEST_WIDE_TEXT_H

// Lengths and copies of zero-terminated text: lstrlenA, lstrlenW and the WCHAR overloads of wcslen
// and wcsncpy.
#include <windows.h>

#include <cstring>

extern "C" int WINAPI lstrlenA(LPCSTR lpString) {
  return lpString == nullptr ? 0 : static_cast<int>(std::strlen(lpString));
}

extern "C" int WINAPI lstrlenW(LPCWSTR lpString) {
  return lpString == nullptr ? 0 : static_cast<int>(wcslen(lpString));
}

std::size_t wcslen(const WCHAR* s) {
  const WCHAR* end = s;
  while (*end != 0) ++end;
  return static_cast<std::size_t>(end - s);
}

WCHAR* wcsncpy(WCHAR* dest, const WCHAR* src, std::size_t n) {
  std::size_t i = 0;
  for (; i < n && src[i] != 0; ++i) dest[i] = src[i];
  for (; i < n; ++i) dest[i] = 0;  // padded with zeros, like the C library's wcsncpy
  return dest;
}

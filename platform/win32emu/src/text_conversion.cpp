// MultiByteToWideChar and WideCharToMultiByte for code pages 1252 and UTF-8 (and CP_ACP), with
// Windows' rules for lengths and capacities: a length of -1 (any negative length) means a
// zero-terminated source whose terminator is converted too; a capacity of 0 asks for the needed count;
// a capacity too small fails with ERROR_INSUFFICIENT_BUFFER after writing what fits.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "code_page_1252.h"
#include "code_pages.h"
#include "utf8.h"

using win32emu::ResolveCodePage;

namespace {

// Copies a converted text into the caller's buffer by Windows' rules and returns the function result.
template <typename Unit>
int Deliver(const std::basic_string<Unit>& converted, Unit* destination, int capacity) {
  const int needed = static_cast<int>(converted.size());
  if (capacity == 0) return needed;
  const int written = std::min(needed, capacity);
  std::memcpy(destination, converted.data(), static_cast<size_t>(written) * sizeof(Unit));
  if (written < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  return needed;
}

template <typename Unit>
size_t SourceLength(const Unit* source, int length) {
  if (length >= 0) return static_cast<size_t>(length);
  size_t count = 0;
  while (source[count] != 0) ++count;
  return count + 1;  // the terminator is converted too
}

}  // namespace

extern "C" int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte,
                                          LPWSTR lpWideCharStr, int cchWideChar) {
  const UINT codePage = ResolveCodePage(CodePage);
  if (codePage == 0 || lpMultiByteStr == nullptr || cbMultiByte == 0 || cchWideChar < 0 ||
      (cchWideChar > 0 && lpWideCharStr == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const DWORD allowedFlags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : MB_PRECOMPOSED | MB_ERR_INVALID_CHARS;
  if ((dwFlags & ~allowedFlags) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  const std::string_view source(lpMultiByteStr, SourceLength(lpMultiByteStr, cbMultiByte));
  // Code page 1252 gives one unit per byte, so the count is known and, with room enough, the units go
  // straight into the caller's buffer.
  if (codePage == 1252 && (cchWideChar == 0 || static_cast<size_t>(cchWideChar) >= source.size())) {
    if (cchWideChar > 0) {
      win32emu::Decode1252(source.data(), source.size(), reinterpret_cast<char16_t*>(lpWideCharStr));
    }
    return static_cast<int>(source.size());
  }
  std::u16string converted;
  if (!win32emu::NarrowToUtf16(codePage, source, converted) && (dwFlags & MB_ERR_INVALID_CHARS)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  return Deliver(converted, lpWideCharStr, cchWideChar);
}

extern "C" int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, int cchWideChar,
                                          LPSTR lpMultiByteStr, int cbMultiByte, LPCCH lpDefaultChar,
                                          LPBOOL lpUsedDefaultChar) {
  const UINT codePage = ResolveCodePage(CodePage);
  if (codePage == 0 || lpWideCharStr == nullptr || cchWideChar == 0 || cbMultiByte < 0 ||
      (cbMultiByte > 0 && lpMultiByteStr == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t count = SourceLength(lpWideCharStr, cchWideChar);
  std::string converted;
  if (codePage == CP_UTF8) {
    if ((dwFlags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) != 0) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
    // Windows documents both as null for UTF-8 and fails otherwise.
    if (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    if (!win32emu::EncodeUtf8(lpWideCharStr, count, converted) && (dwFlags & WC_ERR_INVALID_CHARS)) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
  } else {
    if ((dwFlags & ~static_cast<DWORD>(WC_NO_BEST_FIT_CHARS)) != 0) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
    bool usedDefault = false;
    win32emu::Encode1252(lpWideCharStr, count, (dwFlags & WC_NO_BEST_FIT_CHARS) == 0,
                         lpDefaultChar != nullptr ? *lpDefaultChar : '?', converted, usedDefault);
    if (lpUsedDefaultChar != nullptr) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
  }
  return Deliver(converted, lpMultiByteStr, cbMultiByte);
}

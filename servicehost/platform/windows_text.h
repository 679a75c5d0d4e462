// UTF-8 inside the proxy and the host, UTF-16 at the Win32 calls: the conversions between them.
#ifndef SERVICEHOST_PLATFORM_WINDOWS_TEXT_H
#define SERVICEHOST_PLATFORM_WINDOWS_TEXT_H

#include <string>

namespace servicehost {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const wchar_t* wide, size_t length);
inline std::string Utf8(const std::wstring& wide) { return Utf8(wide.data(), wide.size()); }

}  // namespace servicehost

#endif  // SERVICEHOST_PLATFORM_WINDOWS_TEXT_H

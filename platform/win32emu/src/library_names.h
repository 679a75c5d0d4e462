// Windows library names as file names of this host: "dir\\NAME.dll" (any case of ".dll") becomes
// "dir/libNAME.so"; a name without an extension is a .dll, as LoadLibraryA assumes; other names keep
// their file part.
#pragma once

#include <string>

namespace win32emu {

std::string HostLibraryPath(const std::string& windowsName);

}  // namespace win32emu

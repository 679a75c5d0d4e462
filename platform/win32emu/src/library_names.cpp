#include "library_names.h"

#include <algorithm>
#include <strings.h>

namespace win32emu {

std::string HostLibraryPath(const std::string& windowsName) {
  std::string path = windowsName;
  std::replace(path.begin(), path.end(), '\\', '/');
  const size_t fileStart = path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
  std::string folder = path.substr(0, fileStart);
  std::string file = path.substr(fileStart);
  if (file.find('.') == std::string::npos) file += ".dll";
  constexpr size_t kSuffixLength = 4;  // ".dll"
  if (file.size() > kSuffixLength && strcasecmp(file.c_str() + file.size() - kSuffixLength, ".dll") == 0) {
    file = "lib" + file.substr(0, file.size() - kSuffixLength) + ".so";
  }
  return folder + file;
}

}  // namespace win32emu

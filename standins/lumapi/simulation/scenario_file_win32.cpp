// Windows: paths are UTF-16, so that a name outside the ANSI code page opens too.
#include <io.h>
#include <sys/stat.h>

#include "scenario_file.h"
#include "utf.h"

namespace lumapi_sim {

FILE* OpenForReading(const std::string& utf8Path) {
  std::u16string wide;
  if (!Utf8ToUtf16(utf8Path, &wide)) return nullptr;
  return _wfopen(reinterpret_cast<const wchar_t*>(wide.c_str()), L"rb");
}

bool FileSize(FILE* file, int64_t* size) {
  struct _stati64 status {};
  if (_fstati64(_fileno(file), &status) != 0) return false;
  *size = static_cast<int64_t>(status.st_size);
  return true;
}

}  // namespace lumapi_sim

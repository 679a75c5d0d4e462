// POSIX: paths are bytes, UTF-8 by convention.
#include <sys/stat.h>

#include "scenario_file.h"

namespace lumapi_sim {

FILE* OpenForReading(const std::string& utf8Path) { return fopen(utf8Path.c_str(), "rb"); }

bool FileSize(FILE* file, int64_t* size) {
  struct stat status {};
  if (fstat(fileno(file), &status) != 0) return false;
  *size = static_cast<int64_t>(status.st_size);
  return true;
}

}  // namespace lumapi_sim

// Opening a scenario file by its UTF-8 path, as each platform names files.
#ifndef LUMAPI_SIMULATION_SCENARIO_FILE_H
#define LUMAPI_SIMULATION_SCENARIO_FILE_H

#include <stdint.h>
#include <stdio.h>

#include <string>

namespace lumapi_sim {

// The file at `utf8Path`, open for reading bytes; null when it cannot be opened.
FILE* OpenForReading(const std::string& utf8Path);
// The size of an open file in bytes; false when it cannot be told.
bool FileSize(FILE* file, int64_t* size);

}  // namespace lumapi_sim

#endif  // LUMAPI_SIMULATION_SCENARIO_FILE_H

// Files and folders as the platform names them (UTF-8 on every platform): where a module lies, the names of the service library
// and of the host program, the folders a service library is looked for in, loading one by full path.
#ifndef SERVICEHOST_PLATFORM_MODULE_PATHS_H
#define SERVICEHOST_PLATFORM_MODULE_PATHS_H

#include <string>
#include <vector>

namespace servicehost {

// The folder of the module (library or program) that holds `address`; empty when unknown.
std::string ModuleFolder(const void* address);
// The folder of the running program.
std::string ProgramFolder();
std::string JoinPath(const std::string& folder, const std::string& name);
// Whether two folder names name the same folder (case and a trailing separator aside where the
// platform ignores them).
bool SameFolder(const std::string& a, const std::string& b);
bool FileExists(const std::string& path);
// The value of an environment variable; empty when unset.
std::string EnvironmentValue(const char* name);

const char* ServiceLibraryFileName();  // lumapi.dll, liblumapi.so
const char* HostProgramFileName();     // lumapihost.exe, lumapihost

// The folders where the platform would find the service library for a program, in order, except the
// program's own folder: on Windows the system folder, the Windows folder and the absolute PATH entries; on
// POSIX the absolute LD_LIBRARY_PATH entries.
std::vector<std::string> ServiceLibraryFolders();

// Loads the library at `path` (its own dependencies found beside it); null with `error` on failure.
void* LoadLibraryAt(const std::string& path, std::string* error);
void* LibraryExport(void* library, const char* name);
// Keeps the module that holds `address` loaded until the process ends (a module with threads of its own).
void PinModule(const void* address);

}  // namespace servicehost

#endif  // SERVICEHOST_PLATFORM_MODULE_PATHS_H

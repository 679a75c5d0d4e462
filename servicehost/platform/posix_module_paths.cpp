#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "module_paths.h"

namespace servicehost {

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

std::string Canonical(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

}  // namespace

std::string ModuleFolder(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return std::string();
  return FolderOf(Canonical(info.dli_fname));
}

std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::string();
  path[n] = 0;
  return FolderOf(path);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool SameFolder(const std::string& a, const std::string& b) { return Canonical(a) == Canonical(b); }

bool FileExists(const std::string& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

std::string EnvironmentValue(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

const char* ServiceLibraryFileName() { return "liblumapi.so"; }
const char* HostProgramFileName() { return "lumapihost"; }

std::vector<std::string> ServiceLibraryFolders() {
  std::vector<std::string> folders;
  const std::string list = EnvironmentValue("LD_LIBRARY_PATH");
  size_t start = 0;
  while (start <= list.size()) {
    const size_t colon = list.find(':', start);
    const std::string entry = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    // Only absolute entries: an empty or relative one names the current folder or one below it.
    if (!entry.empty() && entry[0] == '/') folders.push_back(entry);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return folders;
}

void* LoadLibraryAt(const std::string& path, std::string* error) {
  void* library = dlopen(path.c_str(), RTLD_NOW);
  if (library == nullptr) {
    const char* text = dlerror();
    *error = text != nullptr ? text : "dlopen failed";
  }
  return library;
}

void* LibraryExport(void* library, const char* name) { return dlsym(library, name); }

void PinModule(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) != 0 && info.dli_fname != nullptr) {
    dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // a reference that is never dropped
  }
}

}  // namespace servicehost

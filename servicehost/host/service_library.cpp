#include "service_library.h"

#include <vector>

#include "platform/module_paths.h"
#include "proxy/service_host_control.h"

namespace servicehost {

bool LoadServiceLibrary(const std::string& folder, ServiceLibrary* library, std::string* error) {
  std::vector<std::string> folders;
  if (!folder.empty()) {
    folders.push_back(folder);
  } else {
    const std::string own = ProgramFolder();
    for (const std::string& candidate : ServiceLibraryFolders()) {
      if (!SameFolder(candidate, own)) folders.push_back(candidate);
    }
  }
  std::string tried;
  for (const std::string& candidate : folders) {
    const std::string path = JoinPath(candidate, ServiceLibraryFileName());
    std::string reason;
    if (!FileExists(path)) {
      reason = "no such file";
    } else if (void* module = LoadLibraryAt(path, &reason)) {
      // A proxy copied beside the service would forward to a host of its own, for ever.
      if (LibraryExport(module, LUMAPIHOST_STATE_EXPORT) == nullptr) {
        library->module = module;
        library->path = path;
        return true;
      }
      reason = "the service host's proxy, not the service";
    }
    tried += (tried.empty() ? "" : "; ") + path + " (" + reason + ")";
  }
  *error = std::string("the service library ") + ServiceLibraryFileName() + " was not found; " +
           (tried.empty() ? std::string("no folder to look in (none given, and the search path is empty)")
                          : "places tried: " + tried);
  return false;
}

}  // namespace servicehost

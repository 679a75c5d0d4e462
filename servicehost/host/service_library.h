// Finding and loading the service library in the host, never from the host's own folder: the proxy
// (the library of the same name that started the host) may lie there.
#ifndef SERVICEHOST_HOST_SERVICE_LIBRARY_H
#define SERVICEHOST_HOST_SERVICE_LIBRARY_H

#include <string>

namespace servicehost {

struct ServiceLibrary {
  void* module = nullptr;
  std::string path;
};

// With `folder` given, the service library in that folder is the only place tried; without, the
// platform's folders (module_paths.h) other than the host's own, in order. False with `error` naming
// every place tried and why each failed.
bool LoadServiceLibrary(const std::string& folder, ServiceLibrary* library, std::string* error);

}  // namespace servicehost

#endif  // SERVICEHOST_HOST_SERVICE_LIBRARY_H

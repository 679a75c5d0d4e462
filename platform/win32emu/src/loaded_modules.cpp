#include "loaded_modules.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace win32emu {

HMODULE MainModule() {
  // dlopen(NULL) yields the main program's link_map; its reference count does not matter.
  static HMODULE main = static_cast<HMODULE>(dlopen(nullptr, RTLD_NOW));
  return main;
}

bool IsLoadedModule(HMODULE module) {
  if (module == nullptr) return false;
  struct Search {
    const link_map* first;
    const link_map* wanted;
    bool found;
  } search{reinterpret_cast<const link_map*>(MainModule()), reinterpret_cast<const link_map*>(module), false};
  // dl_iterate_phdr holds the loader's lock while it calls back, so the list of loaded objects cannot
  // change while it is walked. (The main module is looked up before: that may call dlopen.)
  dl_iterate_phdr(
      [](dl_phdr_info*, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        for (const link_map* map = s->first; map != nullptr; map = map->l_next) {
          if (map == s->wanted) s->found = true;
        }
        return 1;  // one walk is enough
      },
      &search);
  return search.found;
}

HMODULE ModuleContaining(const void* address) {
  Dl_info info;
  link_map* map = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0) return nullptr;
  return reinterpret_cast<HMODULE>(map);
}

std::string ModulePath(HMODULE module) {
  const auto* map = reinterpret_cast<const link_map*>(module);
  if (module == MainModule() || map->l_name == nullptr || map->l_name[0] == '\0') {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
  }
  std::unique_ptr<char, decltype(&std::free)> absolute(realpath(map->l_name, nullptr), &std::free);
  return absolute ? std::string(absolute.get()) : std::string(map->l_name);
}

}  // namespace win32emu

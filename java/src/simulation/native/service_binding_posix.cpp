// Linux: the stand-in service is linked in, as it is into the bridge.
#include <dlfcn.h>

#include "service_binding.h"

namespace {

const SimulationEntries kLinked{lumapi_sim_on, lumapi_sim_on_file_as, lumapi_sim_off, lumapi_sim_running};

}  // namespace

std::string BindSimulation(const std::string&) { return std::string(); }

const SimulationEntries* BoundSimulation() { return &kLinked; }

std::string BridgeServiceFile() {
  void* bridge = dlopen("liblumapij.so", RTLD_LAZY | RTLD_NOLOAD);
  if (bridge == nullptr) return std::string();
  // The eOpenApi that the bridge's own lookup scope finds is the one its calls reach.
  void* open = dlsym(bridge, "eOpenApi");
  Dl_info info{};
  std::string file;
  if (open != nullptr && dladdr(open, &info) != 0 && info.dli_fname != nullptr) file = info.dli_fname;
  dlclose(bridge);
  return file;
}

// Where lumapisim reaches the simulated service's control functions (lumapi_simulation.h), and which
// service library the bridge lumapij talks to.
//
// On Linux lumapisim is linked with the stand-in liblumapi.so, as the bridge is. On Windows it imports
// nothing from lumapi.dll: the simulated lumapi.dll lies in a folder of its own (never beside
// lumapij.dll, where a program that did not ask for the simulation could find it), the Java class loads
// it by its full path before the bridge, so that the bridge's import of lumapi.dll binds to that module,
// and lumapisim then takes the control functions from the module it names.
#ifndef LUMAPISIM_SERVICE_BINDING_H
#define LUMAPISIM_SERVICE_BINDING_H

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "lumapi_simulation.h"

struct SimulationEntries {
  int (*on)(uint64_t, const char*, size_t, const char*, lumapi_sim_error*);
  int (*onFileAs)(uint64_t, const char*, const char*, lumapi_sim_error*);
  void (*off)();
  int (*running)();
};

// Takes the control functions from the service library `serviceFile` (UTF-8; loaded already). Empty on
// success, else why not.
std::string BindSimulation(const std::string& serviceFile);
// The control functions once bound; null before.
const SimulationEntries* BoundSimulation();
// The file of the service library that the loaded bridge's imports are bound to; empty when the bridge
// is not loaded.
std::string BridgeServiceFile();

#endif  // LUMAPISIM_SERVICE_BINDING_H

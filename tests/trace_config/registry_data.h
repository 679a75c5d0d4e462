// The raw data of a registry value, for tests that first make sure the registry holds the fixture they
// were written for (each fixture runs in a process of its own, paired with its case by name).
#ifndef LUMAPIJ_TESTS_TRACE_CONFIG_REGISTRY_DATA_H
#define LUMAPIJ_TESTS_TRACE_CONFIG_REGISTRY_DATA_H

#include <string>

namespace trace_config {

enum class Presence { NoKey, NoValue, Value };

struct RegistryData {
  Presence presence = Presence::NoKey;
  std::string bytes;  // as RegQueryValueExA returns them: a string value's terminator included
};

// The value `name` of HKEY_LOCAL_MACHINE\`keyPath`.
RegistryData ReadRegistryData(const char* keyPath, const char* name);

}  // namespace trace_config

#endif  // LUMAPIJ_TESTS_TRACE_CONFIG_REGISTRY_DATA_H

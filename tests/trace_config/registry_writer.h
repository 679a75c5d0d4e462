// Changes to the registry while a test runs, as an installer would make them between two loads of the
// bridge. Under Windows (Wine) the values are written into the real registry. On a POSIX host the
// Win32 layer reads the registry file that WIN32EMU_REGISTRY names at its first registry call and
// never again, so there the writer rewrites that file, and a change reaches only a process that has not
// read the registry yet: enough to tell when the bridge first reads it, not whether it reads it twice.
#ifndef LUMAPIJ_TESTS_TRACE_CONFIG_REGISTRY_WRITER_H
#define LUMAPIJ_TESTS_TRACE_CONFIG_REGISTRY_WRITER_H

#include <map>
#include <string>

#include <gtest/gtest.h>

namespace trace_config {

class RegistryWriter {
 public:
  // Sets the string value `name` of HKEY_LOCAL_MACHINE\`keyPath`, making the key if needed.
  ::testing::AssertionResult SetText(const std::string& keyPath, const std::string& name, const std::string& text);

 private:
  // Every value set so far, by key: the host's registry file is written whole each time.
  std::map<std::string, std::map<std::string, std::string>> values_;
};

}  // namespace trace_config

#endif  // LUMAPIJ_TESTS_TRACE_CONFIG_REGISTRY_WRITER_H

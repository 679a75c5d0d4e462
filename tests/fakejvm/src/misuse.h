// Reports a mistake in how a test uses the fake virtual machine (not a JNI violation of the code
// under test) as a failure of the current test.
#pragma once

#include <string>
#include <vector>

namespace fakejvm::detail {

void reportMisuse(const std::string& text);
// Violations nobody examined before the VM was destroyed.
void reportUnexaminedViolations(const std::vector<std::string>& violations);

}  // namespace fakejvm::detail

#include "misuse.h"

#include <gtest/gtest.h>

namespace fakejvm::detail {

void reportMisuse(const std::string& text) { ADD_FAILURE() << "fakejvm: " << text; }

void reportUnexaminedViolations(const std::vector<std::string>& violations) {
  std::string list;
  for (const std::string& v : violations) list += "\n  " + v;
  ADD_FAILURE() << "JNI violations recorded by the fake VM:" << list;
}

}  // namespace fakejvm::detail

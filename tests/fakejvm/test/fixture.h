// The fixture of the fake virtual machine's own tests: a Vm whose violations must all have been
// examined (taken) by the end of each test.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "fakejvm/fakejvm.h"

namespace fakejvm::test {

class VmTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_TRUE(NoViolations(vm)); }

  // The only violation recorded since the last call, which it forgets; fails when there is not
  // exactly one.
  std::string onlyViolation() {
    const std::vector<std::string> v = vm.takeViolations();
    EXPECT_EQ(1u, v.size()) << ::testing::PrintToString(v);
    return v.empty() ? std::string() : v.front();
  }

  Vm vm;
  JNIEnv* env = vm.env();
};

}  // namespace fakejvm::test

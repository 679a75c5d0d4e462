// GoogleTest assertions over the fake virtual machine's checks and counts.
#pragma once

#include <gtest/gtest.h>

#include "fakejvm/vm.h"

namespace fakejvm {

// Fails (listing them) when violations were recorded. Those listed count as reported, so the Vm's
// destructor does not report them again.
::testing::AssertionResult NoViolations(Vm& vm);
// Fails when a global reference, a local reference of any attached thread, or a string or array pin
// is still live, listing what is.
::testing::AssertionResult NoLeakedReferences(const Vm& vm);
// Fails when any attached thread has an exception pending.
::testing::AssertionResult NoPendingExceptions(const Vm& vm);

}  // namespace fakejvm

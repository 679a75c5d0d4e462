// The stand-in service library exports its operations undecorated, as the maker's library does.
#include <gtest/gtest.h>

#include <string>

#include "lumapi_control.h"
#include "operation_table.h"
#include "service_api.h"

namespace {

TEST(LumapiExports, OperationsResolveByTheirPlainNamesOnly) {
  const HMODULE library = LoadLibraryA(SERVICE_LIBRARY_NAME);
  ASSERT_NE(library, nullptr);
  for (const OperationCase& operation : AllOperations()) {
    SCOPED_TRACE(operation.name);
    EXPECT_NE(GetProcAddress(library, operation.name.c_str()), nullptr);
    const std::string stackBytes = "@" + std::to_string(4 * operation.arguments.size());
    EXPECT_EQ(GetProcAddress(library, (operation.name + stackBytes).c_str()), nullptr);
    EXPECT_EQ(GetProcAddress(library, ("_" + operation.name + stackBytes).c_str()), nullptr);
  }
  for (const char* control : {"lumapi_ctl_reset", "lumapi_ctl_set_delay", "lumapi_ctl_session_ledger"}) {
    EXPECT_NE(GetProcAddress(library, control), nullptr) << control;
  }
  FreeLibrary(library);
}

}  // namespace

// Every service operation of the stand-in, with a call of it and the arguments it must log.
#ifndef STANDINS_TEST_OPERATION_TABLE_H
#define STANDINS_TEST_OPERATION_TABLE_H

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

struct LoggedArgument {
  int kind;       // LUMAPI_ARG_*
  int64_t value;  // compared for LUMAPI_ARG_INT only
};

struct OperationCase {
  std::string name;
  std::function<int()> call;  // calls the operation once with fixed arguments
  std::vector<LoggedArgument> arguments;
};

// All 34: the 33 the bridge imports and eGetNetworkCapabilities, which it resolves by name.
const std::vector<OperationCase>& AllOperations();

#endif  // STANDINS_TEST_OPERATION_TABLE_H

#include "operations.h"

namespace servicehost {

namespace {

// The arity counts the kinds given; eFreeEventMemory's one pointer never crosses, so it is PARAM_NONE.
template <typename... Kinds>
constexpr OperationRow Row(uint16_t code, const char* name, OperationRoute route, Kinds... kinds) {
  return OperationRow{code, name, route, static_cast<uint8_t>(sizeof...(kinds)), {kinds...}};
}

#define SERVICEHOST_OPERATION_ROW(name, ...) Row(OP_##name, #name, __VA_ARGS__),
const OperationRow kOperations[] = {SERVICEHOST_OPERATIONS(SERVICEHOST_OPERATION_ROW)};
#undef SERVICEHOST_OPERATION_ROW

static_assert(sizeof kOperations / sizeof kOperations[0] == OPERATION_CODE_END - 1, "one row per code");

}  // namespace

const OperationRow* Operations(size_t* count) {
  *count = sizeof kOperations / sizeof kOperations[0];
  return kOperations;
}

const OperationRow* FindOperation(uint16_t code) {
  if (code == OPERATION_CODE_NONE || code >= OPERATION_CODE_END) return nullptr;
  return &kOperations[code - 1];
}

}  // namespace servicehost

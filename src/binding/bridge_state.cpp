#include "bridge_state.h"

#include <type_traits>

// Only atomics: constant-initialised (zero-filled before any code of the library runs) and without a
// destructor, so it is never destroyed, neither at exit nor when the library is unloaded, and takes no
// memory that an unloaded library could leave behind.
static_assert(std::is_trivially_destructible<BridgeState>::value, "BridgeState must not need destroying");

BridgeState& Bridge() {
  static BridgeState state;
  return state;
}

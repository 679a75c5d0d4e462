#include "bridge_state.h"

BridgeState& Bridge() {
  // Zero-filled before any code of the library runs, never destroyed: a session may outlive unloading.
  static BridgeState* const state = new BridgeState();
  return *state;
}

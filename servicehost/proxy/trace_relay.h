// The proxy's trace relay (src/trace/trace_relay.h): the bridge's lines go to the host, whose trace
// library writes them; the level the bridge reads is the one the host last told.
#ifndef SERVICEHOST_PROXY_TRACE_RELAY_H
#define SERVICEHOST_PROXY_TRACE_RELAY_H

namespace servicehost {

// The level the bridge sees: the host's word, or 0 while no host runs (so that nothing is formatted
// then, and nothing is sent to a host that has ended).
void SetRelayedTraceLevel(int level);

}  // namespace servicehost

#endif  // SERVICEHOST_PROXY_TRACE_RELAY_H

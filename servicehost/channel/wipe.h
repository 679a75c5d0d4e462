// Zeroing memory that carried a request's texts (passwords given to eLogon, eAuthenticate,
// eChangePassword) before it is released or reused, in the proxy and in the host alike.
#ifndef SERVICEHOST_CHANNEL_WIPE_H
#define SERVICEHOST_CHANNEL_WIPE_H

#include <stddef.h>

namespace servicehost {

// Never dropped as a dead store before the memory is freed or reused.
void WipeBytes(void* data, size_t length);

}  // namespace servicehost

#endif  // SERVICEHOST_CHANNEL_WIPE_H

// The host's side of the channel: reads the proxy's frames, runs each request and control call on a
// thread of its own (reader_relay.h), answers with the request's call id, and sends the service's
// events as they come.
#ifndef SERVICEHOST_HOST_HOST_SERVER_H
#define SERVICEHOST_HOST_HOST_SERVER_H

#include <string>

#include "platform/byte_stream.h"

namespace servicehost {

// The host's exit codes.
enum HostExitCode : int {
  HOST_EXIT_CHANNEL_CLOSED = 0,      // the proxy closed the channel (its process ended or let the host go)
  HOST_EXIT_BAD_COMMAND_LINE = 2,    // no channel named on the command line
  HOST_EXIT_NO_SERVICE_LIBRARY = 3,  // the service library was not found (the hello said where it looked)
  HOST_EXIT_PROTOCOL = 4,            // the proxy broke the channel's rules
  HOST_EXIT_NO_WINDOW = 5,           // the event window could not be made
};

// Loads the service library (from `serviceFolder` when given), says hello and serves until the channel
// ends, when it ends the process with its exit code. Returns only when it could not start serving,
// with the exit code.
int ServeChannel(ByteStream* stream, const std::string& serviceFolder);

}  // namespace servicehost

#endif  // SERVICEHOST_HOST_HOST_SERVER_H

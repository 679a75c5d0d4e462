// lumapihost: runs the service library in a process of its own for the proxy that started it.
//
//   lumapihost [--service-folder FOLDER] --channel ARGUMENTS...
//
// The channel's arguments are the platform's (a descriptor and the starter's process id on POSIX; on
// Windows the pipe handles arrive in a message to the main thread). The host ends when the channel
// ends, and with the process that started it (a parent-death signal on POSIX, the proxy's job object on
// Windows), so it never outlives that process, stuck or not.
#include <stdio.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host_server.h"
#include "platform/byte_stream.h"
#include "platform/host_guard.h"

int main(int argc, char** argv) {
  servicehost::GuardHostProcess();
  const std::vector<std::string> arguments = servicehost::HostArguments(argc, argv);
  std::string serviceFolder;
  std::vector<std::string> channel;
  bool haveChannel = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--service-folder" && i + 1 < arguments.size()) {
      serviceFolder = arguments[++i];
    } else if (arguments[i] == "--channel") {
      haveChannel = true;
      channel.assign(arguments.begin() + static_cast<long>(i) + 1, arguments.end());
      break;
    } else {
      fprintf(stderr, "lumapihost: unknown argument %s\n", arguments[i].c_str());
      return servicehost::HOST_EXIT_BAD_COMMAND_LINE;
    }
  }
  std::string error;
  std::unique_ptr<servicehost::ByteStream> stream =
      haveChannel ? servicehost::OpenInheritedChannel(channel, &error) : nullptr;
  if (!stream) {
    fprintf(stderr, "lumapihost: %s\n", haveChannel ? error.c_str() : "started without --channel; the proxy starts it");
    return servicehost::HOST_EXIT_BAD_COMMAND_LINE;
  }
  const int code = servicehost::ServeChannel(stream.get(), serviceFolder);
  fflush(nullptr);
  // Worker threads may still be inside the service: the process ends with them.
  std::_Exit(code);
}

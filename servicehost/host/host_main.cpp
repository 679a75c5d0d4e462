// lumapihost: runs the service library in a process of its own for the proxy that started it.
//
//   lumapihost [--service-folder FOLDER] --channel ARGUMENTS...
//
// The channel's arguments are the platform's (a descriptor on POSIX, two pipe handles on Windows); the
// host ends when the channel ends, so it never outlives the process that started it.
#include <stdio.h>
#include <string.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host_server.h"
#include "platform/byte_stream.h"

int main(int argc, char** argv) {
  std::string serviceFolder;
  std::vector<std::string> channel;
  bool haveChannel = false;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--service-folder") == 0 && i + 1 < argc) {
      serviceFolder = argv[++i];
    } else if (strcmp(argv[i], "--channel") == 0) {
      haveChannel = true;
      channel.assign(argv + i + 1, argv + argc);
      break;
    } else {
      fprintf(stderr, "lumapihost: unknown argument %s\n", argv[i]);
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

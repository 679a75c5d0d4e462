// One end of the channel between proxy and host, as the platform provides it (a socket on POSIX, two
// anonymous pipes on Windows): reads and writes of bytes, nothing more.
#ifndef SERVICEHOST_PLATFORM_BYTE_STREAM_H
#define SERVICEHOST_PLATFORM_BYTE_STREAM_H

#include <stddef.h>

#include <memory>
#include <string>
#include <vector>

namespace servicehost {

class ByteStream {
 public:
  virtual ~ByteStream() = default;
  // Up to `capacity` bytes: their number, 0 when the other end closed, negative on a failure.
  virtual long Read(void* buffer, size_t capacity) = 0;
  // All `length` bytes; false when the other end is gone. Never raises a signal.
  virtual bool WriteAll(const void* bytes, size_t length) = 0;
  // Ends this side's writing: the other end reads the end of the stream.
  virtual void CloseWriting() = 0;
};

// Host side: the channel end that the proxy handed down at start, named by the arguments that follow
// "--channel" on the command line (inherited_channel_arguments below). Null, with `error`, when they do
// not name one.
std::unique_ptr<ByteStream> OpenInheritedChannel(const std::vector<std::string>& arguments, std::string* error);

}  // namespace servicehost

#endif  // SERVICEHOST_PLATFORM_BYTE_STREAM_H

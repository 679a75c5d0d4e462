// The POSIX channel end (posix_byte_stream.cpp), shared with the process start (posix_host_process.cpp).
#ifndef SERVICEHOST_PLATFORM_POSIX_CHANNEL_H
#define SERVICEHOST_PLATFORM_POSIX_CHANNEL_H

#include "byte_stream.h"

namespace servicehost {

class SocketStream : public ByteStream {
 public:
  explicit SocketStream(int fd) : fd_(fd) {}
  ~SocketStream() override;
  long Read(void* buffer, size_t capacity) override;
  bool WriteAll(const void* bytes, size_t length) override;
  void CloseWriting() override;

 private:
  int fd_;
};

// The descriptor number the host finds its end of the channel at.
enum { HOST_CHANNEL_FD = 3 };

}  // namespace servicehost

#endif  // SERVICEHOST_PLATFORM_POSIX_CHANNEL_H

// The channel on POSIX: one end of a stream socket pair.
#include <errno.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>
#include <fcntl.h>

#include "posix_channel.h"

namespace servicehost {

SocketStream::~SocketStream() {
  if (fd_ >= 0) close(fd_);
}

long SocketStream::Read(void* buffer, size_t capacity) {
  for (;;) {
    const ssize_t n = recv(fd_, buffer, capacity, 0);
    if (n >= 0) return static_cast<long>(n);
    if (errno != EINTR) return -1;
  }
}

bool SocketStream::WriteAll(const void* bytes, size_t length) {
  const char* p = static_cast<const char*>(bytes);
  while (length > 0) {
    // MSG_NOSIGNAL: a host that died must not raise SIGPIPE in the virtual machine's process.
    const ssize_t n = send(fd_, p, length, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

void SocketStream::CloseWriting() { shutdown(fd_, SHUT_WR); }

std::unique_ptr<ByteStream> OpenInheritedChannel(const std::vector<std::string>& arguments, std::string* error) {
  if (arguments.size() != 2) {
    *error = "--channel needs a descriptor and the starting process's id";
    return nullptr;
  }
  // The parent-death signal is set (host_main.cpp) before this check: a starter that ended before it
  // was set is seen here, one that ends after it sends the signal.
  char* end = nullptr;
  const long starter = strtol(arguments[1].c_str(), &end, 10);
  if (end == arguments[1].c_str() || *end != 0 || starter <= 1 || getppid() != static_cast<pid_t>(starter)) {
    *error = "the process that started it (" + arguments[1] + ") has ended";
    return nullptr;
  }
  end = nullptr;
  const long fd = strtol(arguments[0].c_str(), &end, 10);
  int type = 0;
  socklen_t size = sizeof type;
  if (end == arguments[0].c_str() || *end != 0 || fd < 0 || getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_TYPE, &type, &size) != 0) {
    *error = "--channel " + arguments[0] + " names no socket";
    return nullptr;
  }
  // Nothing this process starts inherits the channel.
  fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
  return std::make_unique<SocketStream>(static_cast<int>(fd));
}

}  // namespace servicehost

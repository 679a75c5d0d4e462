// Starting the host process with a channel that it alone holds, and learning how it ended.
#ifndef SERVICEHOST_PLATFORM_HOST_PROCESS_H
#define SERVICEHOST_PLATFORM_HOST_PROCESS_H

#include <memory>
#include <string>
#include <vector>

#include "byte_stream.h"

namespace servicehost {

class HostProcess {
 public:
  virtual ~HostProcess() = default;
  virtual unsigned long Id() const = 0;
  // Waits until the process has ended; its exit code (a process ended by signal N on POSIX: 128 + N).
  virtual int WaitForExit() = 0;
  // Ends the process at once (a host that broke the channel's rules).
  virtual void Kill() = 0;
};

// Starts `program` with `arguments`, then "--channel" and the arguments naming its end of a new channel;
// no other handle or descriptor of this process is inherited through it (on Windows none at all: the
// ends are handed to the suspended host). The host runs in its own folder, in a process group of its
// own with no console of its own, and ends when this process ends (posix_host_process.cpp,
// windows_host_process.cpp say how). The start waits at most `timeoutMs` for the host to take its
// channel (0: as long as the host lives); past it the host is ended and the start fails.
bool StartHostProcess(const std::string& program, const std::vector<std::string>& arguments,
                      unsigned int timeoutMs, std::unique_ptr<HostProcess>* process,
                      std::unique_ptr<ByteStream>* stream, std::string* error);

}  // namespace servicehost

#endif  // SERVICEHOST_PLATFORM_HOST_PROCESS_H

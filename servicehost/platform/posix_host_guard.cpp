// The host on POSIX: SIGKILL when the process that started it ends (the proxy starts it from a thread
// that lives as long as its process, so only that process's end sends it). Whether that process had
// already ended is checked when the channel is opened (posix_byte_stream.cpp), which knows its id.
#include <signal.h>
#include <sys/prctl.h>

#include "host_guard.h"

namespace servicehost {

void GuardHostProcess() { prctl(PR_SET_PDEATHSIG, SIGKILL); }

std::vector<std::string> HostArguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

}  // namespace servicehost

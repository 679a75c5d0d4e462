// A host's exit code in words, for the reason its end is told with: the host's own codes
// (host/host_server.h), on POSIX 128 + N as signal N by name, on Windows the NTSTATUS a crash ends a
// process with. One table holds them all (exit_code_words.cpp).
#ifndef SERVICEHOST_PROXY_EXIT_CODE_WORDS_H
#define SERVICEHOST_PROXY_EXIT_CODE_WORDS_H

#include <string>

namespace servicehost {

enum class ExitCodeSystem { POSIX, WINDOWS };

// The system this proxy was built for.
ExitCodeSystem BuiltExitCodeSystem();

// "exit code 137: killed by signal 9, SIGKILL", "exit code 0xC0000005: an access violation",
// "exit code 3: the service library was not found", "exit code 42"; -1: "exit code not known".
std::string ExitCodeWords(int code, ExitCodeSystem system);

}  // namespace servicehost

#endif  // SERVICEHOST_PROXY_EXIT_CODE_WORDS_H

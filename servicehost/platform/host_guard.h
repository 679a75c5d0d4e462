// What the host program does about its own process before anything else: the platform's guards that end
// it with the process that started it and keep a crash from leaving it alive behind a dialog, and its
// command line as UTF-8 (wide on Windows, so that no path is limited to the ANSI code page).
#ifndef SERVICEHOST_PLATFORM_HOST_GUARD_H
#define SERVICEHOST_PLATFORM_HOST_GUARD_H

#include <string>
#include <vector>

namespace servicehost {

// Called first in the host's main.
void GuardHostProcess();
// The host's arguments after the program's name, in UTF-8.
std::vector<std::string> HostArguments(int argc, char** argv);

}  // namespace servicehost

#endif  // SERVICEHOST_PLATFORM_HOST_GUARD_H

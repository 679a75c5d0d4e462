// Where this test program lies, and which modules are loaded into it, as the Win32 functions report
// them: so a test names the libraries it expects by the same paths the loader uses.
#ifndef LUMAPIJ_TESTS_TRACE_CONFIG_PROGRAM_FOLDER_H
#define LUMAPIJ_TESTS_TRACE_CONFIG_PROGRAM_FOLDER_H

#include <windows.h>

#include <string>

namespace trace_config {

// The folder of the test program, with its trailing separator ("Z:\...\bin\" under Wine, "/.../bin/"
// on a POSIX host). The bridge and the trace libraries are built into it and its subfolders.
std::string ProgramFolder();

// `relative` (written with backslashes, e.g. "probe\lumtrace.dll") under the program's folder.
std::string InProgramFolder(const std::string& relative);

// The module loaded from `path`, or null; takes no reference, so it never keeps anything loaded.
HMODULE LoadedModule(const std::string& path);

// dwPlatformId as GetVersionExA reports it; 0 when the call fails.
DWORD PlatformId();

}  // namespace trace_config

#endif  // LUMAPIJ_TESTS_TRACE_CONFIG_PROGRAM_FOLDER_H

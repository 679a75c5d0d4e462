// The text format of registry files (.reg) that regedit imports: a "REGEDIT4" or "Windows Registry
// Editor Version 5.00" first line, [ROOT\path] sections ([-ROOT\path] deletes a key), and value lines
//   "name"="text" (escapes \\ \" \n \r)   @=... (the default value)   "name"=dword:0000002a
//   "name"=hex:01,02,\        continued on the next line after a trailing backslash
//     03                      "name"=hex(N):... (a value of type N)   "name"=-  (deletes the value)
// and ';' comments. A file starting with the bytes FF FE is UTF-16LE; any other file is text of the
// ANSI code page.
//
// Values come out as Wine's regedit stores them, so that a test fixture means the same on both
// targets: hex data of the string types (hex(1), hex(2), hex(7)) gets a terminator when its last
// character is not zero, and in a file of the ANSI code page its bytes are ANSI text that is widened.
// A value without a terminator can therefore only be a non-string type (hex:).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "registry_tree.h"

namespace win32emu {

// Receives each problem with its 1-based line number; the offending line is skipped.
using RegistryFileReport = std::function<void(size_t line, const std::string& problem)>;

// Adds the file's keys and values to `tree`. Returns false, adding nothing, when the first line is
// not a registry file header.
bool ReadRegistryFile(std::string_view fileBytes, RegistryTree& tree, const RegistryFileReport& report);

}  // namespace win32emu

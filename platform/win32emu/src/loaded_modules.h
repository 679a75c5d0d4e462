// Modules as the dynamic loader sees them. An HMODULE on this host is the loader's handle of the
// object (its link_map), which is also what dlopen returns, so LoadLibraryA, GetModuleHandleExA and a
// library's DllMain all see the same value for one library, as on Windows.
#pragma once

#include <windows.h>

#include <string>

namespace win32emu {

// The program's own module (what a null module handle stands for).
HMODULE MainModule();

// Whether `module` is an object that is loaded now.
bool IsLoadedModule(HMODULE module);

// The loaded object whose image contains `address`, or null.
HMODULE ModuleContaining(const void* address);

// The absolute file path of a loaded module; the program's path for the main module.
std::string ModulePath(HMODULE module);

}  // namespace win32emu

// Settings of the emulated machine, read once from the environment. They belong to the emulation;
// programs see them only through the Windows functions that report them.
//   WIN32EMU_ACP          the ANSI code page: 1252 (default) or 65001
//   WIN32EMU_PLATFORM_ID  dwPlatformId of GetVersionExA: 2 (default, NT) or 1 (Windows 95/98/Me)
//   WIN32EMU_REGISTRY     a .reg file holding the registry; absent: an empty registry
#pragma once

#include <windows.h>

namespace win32emu {

UINT AnsiCodePage();
DWORD PlatformId();
// Null when no registry file is named.
const char* RegistryFilePath();

}  // namespace win32emu

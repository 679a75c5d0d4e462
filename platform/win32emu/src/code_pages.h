// The code pages this host knows (1252 and UTF-8, with CP_ACP standing for the emulated machine's ANSI
// code page), converting whole texts to and from UTF-16.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace win32emu {

// CP_ACP resolved; 0 for a code page that is not supported.
UINT ResolveCodePage(UINT codePage);

// Narrow text of `codePage` (already resolved) as UTF-16; false if a malformed sequence was replaced.
bool NarrowToUtf16(UINT codePage, std::string_view text, std::u16string& out);

// The ANSI code page's conversions, for the layer's own use (registry text).
std::u16string AnsiToUtf16(std::string_view text);
std::string Utf16ToAnsi(std::u16string_view text);

}  // namespace win32emu

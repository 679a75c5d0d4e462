// UTF-8 to UTF-16 and back with the replacements Windows makes for text that is not well formed.
#pragma once

#include <cstddef>
#include <string>

namespace win32emu {

// Each malformed sequence becomes one U+FFFD: a lead byte with the continuation bytes that still fit a
// valid sequence, or a stray byte on its own (as Windows and Wine cut them). Returns false if any
// replacement was made.
bool DecodeUtf8(const char* bytes, size_t count, std::u16string& out);

// An unpaired surrogate becomes U+FFFD. Returns false if any replacement was made.
bool EncodeUtf8(const char16_t* units, size_t count, std::string& out);

}  // namespace win32emu

// Conversions between UTF-16 and the byte encodings that JNI and tests use.
#pragma once

#include <string>

namespace fakejvm::detail {

// JNI's modified UTF-8: U+0000 as C0 80, each surrogate on its own in three bytes, no four-byte forms.
std::string toModifiedUtf8(const std::u16string& units);
// False when the bytes are not modified UTF-8; the text is then decoded leniently (U+FFFD for
// malformed bytes, a four-byte form as its surrogate pair).
bool fromModifiedUtf8(const char* bytes, std::u16string& out);

// Standard UTF-8, for messages and test input. Unpaired surrogates become U+FFFD.
std::string toUtf8(const std::u16string& units);
std::u16string fromUtf8(const std::string& text);

}  // namespace fakejvm::detail

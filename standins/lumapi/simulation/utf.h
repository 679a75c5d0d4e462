// UTF-8 and UTF-16 conversions for scenario texts and messages, independent of any code page.
#ifndef LUMAPI_SIMULATION_UTF_H
#define LUMAPI_SIMULATION_UTF_H

#include <string>
#include <string_view>

namespace lumapi_sim {

// False for input that is not well-formed UTF-8 (overlong forms, surrogates and truncated sequences
// included); `out` then holds what came before.
bool Utf8ToUtf16(std::string_view utf8, std::u16string* out);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);
// The units of an ASCII literal.
std::u16string Ascii(std::string_view ascii);

}  // namespace lumapi_sim

#endif  // LUMAPI_SIMULATION_UTF_H

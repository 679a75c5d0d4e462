#include "code_pages.h"

#include "code_page_1252.h"
#include "emulated_machine.h"
#include "utf8.h"

namespace win32emu {

UINT ResolveCodePage(UINT codePage) {
  if (codePage == CP_ACP) return AnsiCodePage();
  return codePage == 1252 || codePage == CP_UTF8 ? codePage : 0;
}

bool NarrowToUtf16(UINT codePage, std::string_view text, std::u16string& out) {
  if (codePage == CP_UTF8) return DecodeUtf8(text.data(), text.size(), out);
  Decode1252(text.data(), text.size(), out);
  return true;
}

std::u16string AnsiToUtf16(std::string_view text) {
  std::u16string out;
  NarrowToUtf16(AnsiCodePage(), text, out);
  return out;
}

std::string Utf16ToAnsi(std::u16string_view text) {
  std::string out;
  if (AnsiCodePage() == CP_UTF8) {
    EncodeUtf8(text.data(), text.size(), out);
  } else {
    bool usedDefault;
    Encode1252(text.data(), text.size(), true, '?', out, usedDefault);
  }
  return out;
}

}  // namespace win32emu

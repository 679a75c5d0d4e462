// Natives that fetch a text of names from the service and write it, in the ANSI code page, to a file.
#include <jni.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>

#include "java_string.h"
#include "native_arguments.h"
#include "native_boundary.h"
#include "native_buffer.h"
#include "service/service_api.h"

namespace {

// First request: 1024 units with room for a terminator; on "too small" a second one of 4096 units, whose
// capacity likewise leaves the last unit to the terminator, so the service cannot write past it.
constexpr int kFirstUnits = 1024;
constexpr int kSecondUnits = 4096;

struct NamesText {
  std::unique_ptr<WCHAR[]> units;
  int size = 0;  // units allocated
};

// Fetches the names, asking a second time with the larger buffer when the first was too small. Returns
// the status of the last request; `text` holds its buffer.
template <typename Request>
int FetchNames(JNIEnv* env, Request request, NamesText* text) {
  for (int size : {kFirstUnits, kSecondUnits}) {
    text->units = NewUnits(env, static_cast<size_t>(size), "no room for the names text");
    text->size = size;
    if (!text->units) return STATUS_SUCCESS;  // the pending OutOfMemoryError is what the caller sees
    std::fill_n(text->units.get(), size, WCHAR{0});
    const int status = request(text->units.get(), size - 1);
    if (status != STATUS_NAMES_BUFFER_TOO_SMALL || size == kSecondUnits) return status;
  }
  return STATUS_SUCCESS;  // not reached
}

// The text up to its first zero unit, never past the buffer.
int NamesLength(const NamesText& text) {
  int length = 0;
  while (length < text.size && text.units[length] != 0) ++length;
  return length;
}

// Writes the names to the file in text mode, converted to the ANSI code page with a buffer sized by the
// conversion itself, so that no name is cut under a multi-byte code page.
int WriteNamesFile(const WideText& fileName, const NamesText& text) {
  const int length = NamesLength(text);
  std::string ansi;
  if (length > 0) {
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text.units.get(), length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return BRIDGE_STATUS_FILE_WRITE_FAILED;
    ansi.resize(static_cast<size_t>(bytes));
    WideCharToMultiByte(CP_ACP, 0, text.units.get(), length, &ansi[0], bytes, nullptr, nullptr);
  }
  // The file is named by its full Unicode name, so a name outside the ANSI code page opens the right file.
  std::filesystem::path path;
  try {
    path = std::filesystem::path(std::u16string(reinterpret_cast<const char16_t*>(fileName.get()), fileName.length()));
  } catch (const std::bad_alloc&) {
    throw;  // no room, not a bad name: the native's boundary makes it OutOfMemoryError
  } catch (const std::exception&) {
    return BRIDGE_STATUS_FILE_OPEN_FAILED;  // a name the file system's encoding cannot hold
  }
  std::ofstream file(path, std::ios::out);
  if (!file.is_open()) return BRIDGE_STATUS_FILE_OPEN_FAILED;
  file.write(ansi.data(), static_cast<std::streamsize>(ansi.size()));
  file.close();
  return file.fail() ? int{BRIDGE_STATUS_FILE_WRITE_FAILED} : int{STATUS_SUCCESS};
}

// The file name is read before the service is asked, so that a name that cannot be read stops the native
// with its exception pending and no request made. The conversion and the file use standard containers
// and streams, whose failures end the native at its boundary.
template <typename Request>
jint NamesToFile(JNIEnv* env, jstring fileName, Request request) {
  return CatchAtNativeBoundary(env, [&]() -> jint {
    const WideText name = JavaStringToWide(env, fileName, false);
    if (!name.ok()) return 0;
    NamesText text;
    const int status = FetchNames(env, request, &text);
    if (status != STATUS_SUCCESS || env->ExceptionCheck()) return status;
    return WriteNamesFile(name, text);
  });
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_neGetConnectionNames(JNIEnv* env, jobject,
                                                                                               jstring fileName) {
  if (!RequireNonNull(env, fileName, "fileName")) return 0;
  return NamesToFile(env, fileName, [](WCHAR* buffer, int capacity) { return eGetConnectionNames(buffer, capacity); });
}

extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_neGetInterfaceNames(JNIEnv* env, jobject,
                                                                                              jstring connection,
                                                                                              jstring fileName) {
  if (!RequireNonNull(env, connection, "connection") || !RequireNonNull(env, fileName, "fileName")) return 0;
  const WideText connectionText = JavaStringToWide(env, connection, false);
  if (!connectionText.ok()) return 0;
  return NamesToFile(env, fileName, [&connectionText](WCHAR* buffer, int capacity) {
    return eGetInterfaceNames(connectionText.get(), buffer, capacity);
  });
}

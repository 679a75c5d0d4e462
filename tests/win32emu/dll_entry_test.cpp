// The order in which a library's static objects and its DllMain see loading and unloading: static
// initialisation (also of a static library linked into it), then DLL_PROCESS_ATTACH with the module's
// own handle; on unloading, DLL_PROCESS_DETACH and then the static destructors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace win32emu_test {
namespace {

std::vector<std::string> unloadEvents;
void RecordUnloadEvent(const char* event) { unloadEvents.push_back(event); }

std::vector<std::string> Split(const std::string& log) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= log.size()) {
    const size_t comma = log.find(',', start);
    const size_t end = comma == std::string::npos ? log.size() : comma;
    parts.push_back(log.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

TEST(DllEntryTest, DllMainRunsAfterStaticInitialisationAndBeforeStaticDestruction) {
  HMODULE probe = LoadLibraryA("emuprobe.dll");
  ASSERT_NE(probe, nullptr) << GetLastError();
  auto initLog = ExportAs<const char* (*)()>(GetProcAddress(probe, "emuprobe_init_log"));
  auto instance = ExportAs<HINSTANCE (*)()>(GetProcAddress(probe, "emuprobe_instance"));
  auto setSink = ExportAs<void (*)(void (*)(const char*))>(GetProcAddress(probe, "emuprobe_set_unload_sink"));
  ASSERT_NE(initLog, nullptr);
  ASSERT_NE(instance, nullptr);
  ASSERT_NE(setSink, nullptr);

  // The two static objects may come in either order; both come before the attach, which comes once.
  const std::vector<std::string> loading = Split(initLog());
  ASSERT_EQ(loading.size(), 3u) << initLog();
  EXPECT_EQ(loading.back(), "attach") << initLog();
  EXPECT_TRUE((loading[0] == "static" && loading[1] == "static-part") ||
              (loading[0] == "static-part" && loading[1] == "static"))
      << initLog();
  EXPECT_EQ(instance(), probe) << "DllMain gets the library's own module handle";

  unloadEvents.clear();
  setSink(RecordUnloadEvent);
  ASSERT_TRUE(FreeLibrary(probe));
  EXPECT_EQ(unloadEvents, (std::vector<std::string>{"detach", "static-fini"}));
}

}  // namespace
}  // namespace win32emu_test

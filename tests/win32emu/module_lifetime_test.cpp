// A thread that holds its own reference to a library and ends with FreeLibraryAndExitThread keeps the
// library loaded while it runs, even after every other reference is gone, and ends without running any
// code of the library once it has let it go (a return into the unmapped library would crash).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace win32emu_test {
namespace {

std::vector<std::string> unloadEvents;
void RecordUnloadEvent(const char* event) { unloadEvents.push_back(event); }

TEST(ModuleLifetimeTest, AThreadsOwnReferenceKeepsItsLibraryUntilFreeLibraryAndExitThread) {
  HMODULE probe = LoadLibraryA("emuprobe.dll");
  ASSERT_NE(probe, nullptr) << GetLastError();
  auto setSink = ExportAs<void (*)(void (*)(const char*))>(GetProcAddress(probe, "emuprobe_set_unload_sink"));
  auto startEndingThread = ExportAs<HANDLE (*)(HANDLE)>(GetProcAddress(probe, "emuprobe_start_ending_thread"));
  ASSERT_NE(setSink, nullptr);
  ASSERT_NE(startEndingThread, nullptr);
  unloadEvents.clear();
  setSink(RecordUnloadEvent);

  ScopedHandle gate(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  ASSERT_NE(gate.get(), nullptr);
  ScopedHandle thread(startEndingThread(gate.get()));
  ASSERT_NE(thread.get(), nullptr);

  // The program's reference goes; the thread's keeps the library loaded.
  ASSERT_TRUE(FreeLibrary(probe));
  EXPECT_TRUE(unloadEvents.empty()) << "unloaded while its thread still runs";
  HMODULE stillLoaded = nullptr;
  EXPECT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, "emuprobe.dll", &stillLoaded));
  EXPECT_EQ(stillLoaded, probe);
  EXPECT_EQ(WaitForSingleObject(thread.get(), 200), WAIT_TIMEOUT);

  ASSERT_TRUE(SetEvent(gate.get()));
  ASSERT_EQ(WaitForSingleObject(thread.get(), 20000), WAIT_OBJECT_0);
  DWORD exitCode = 0;
  ASSERT_TRUE(GetExitCodeThread(thread.get(), &exitCode));
  EXPECT_EQ(exitCode, 41u);
  // The thread's FreeLibrary was the last: the library was unloaded on the thread, before it ended.
  EXPECT_EQ(unloadEvents, (std::vector<std::string>{"detach", "static-fini"}));
  HMODULE gone = nullptr;
  EXPECT_FALSE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, "emuprobe.dll", &gone));
}

// The module of an address, for a thread that must take a reference to the code it runs.
TEST(ModuleLifetimeTest, GetModuleHandleExWFindsTheModuleOfAnAddress) {
  HMODULE probe = LoadLibraryA("emuprobe.dll");
  ASSERT_NE(probe, nullptr);
  const FARPROC inside = GetProcAddress(probe, "emuprobe_read_counter");
  ASSERT_NE(inside, nullptr);
  HMODULE found = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(inside), &found));
  EXPECT_EQ(found, probe);
  // That was a reference of its own: the library survives the first FreeLibrary.
  unloadEvents.clear();
  auto setSink = ExportAs<void (*)(void (*)(const char*))>(GetProcAddress(probe, "emuprobe_set_unload_sink"));
  setSink(RecordUnloadEvent);
  ASSERT_TRUE(FreeLibrary(probe));
  EXPECT_TRUE(unloadEvents.empty());
  ASSERT_TRUE(FreeLibrary(found));
  EXPECT_EQ(unloadEvents, (std::vector<std::string>{"detach", "static-fini"}));
}

}  // namespace
}  // namespace win32emu_test

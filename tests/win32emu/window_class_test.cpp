// Window classes: registration, the names they are found by, and the module they belong to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace win32emu_test {
namespace {

// Exercises registering, finding, unregistering and creating windows from window classes through
// the ANSI Win32 calls. Tests build a class description with a shared helper, register it, then
// create hidden zero-size popups and check the results and last-error codes. Registrations last
// beyond a single test in the same process, so the tests use different class names. The creation
// test swaps in a recording procedure that reports through namespace-level variables, which have
// to be reset before a creation is checked.
LRESULT CALLBACK IgnoringProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// Fields not set here stay zero, so callers change just what differs. The structure holds the name
// pointer, not a copy, so the string must live until the class is registered.
WNDCLASSA ClassNamed(const char* name, HINSTANCE instance) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = IgnoringProcedure;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = name;
  return windowClass;
}

// A null result is returned unchecked because several tests expect the creation to fail and then
// read the last error.
HWND CreateHidden(const char* className, HINSTANCE instance) {
  return CreateWindowExA(0, className, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
}

// Windows reports ERROR_CANNOT_FIND_WND_CLASS; Wine reports ERROR_CLASS_DOES_NOT_EXIST.
void ExpectClassNotFound(DWORD error) {
  EXPECT_TRUE(error == ERROR_CANNOT_FIND_WND_CLASS || error == ERROR_CLASS_DOES_NOT_EXIST) << error;
}

HINSTANCE ProgramInstance() {
  HMODULE program = nullptr;
  // A null name asks for the program's own executable, and the flag leaves its reference count
  // alone, so no FreeLibrary is owed. EXPECT is needed because gtest's ASSERT macros cannot be
  // used in a function that returns a value.
  EXPECT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, nullptr, &program));
  return program;
}

TEST(WindowClassTest, ASecondRegistrationOfTheSameNameFailsWhateverItsCase) {
  const WNDCLASSA first = ClassNamed("Win32EmuTwiceClass", ProgramInstance());
  ASSERT_NE(RegisterClassA(&first), 0) << GetLastError();
  for (const char* name : {"Win32EmuTwiceClass", "WIN32EMUTWICECLASS", "win32emutwiceclass"}) {
    SCOPED_TRACE(name);
    const WNDCLASSA again = ClassNamed(name, ProgramInstance());
    // Cleared so that an error left by an earlier call cannot satisfy the check below.
    SetLastError(0);
    EXPECT_EQ(RegisterClassA(&again), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  }
  // Windows can still be created from the class registered first, by any case of its name.
  HWND window = CreateHidden("WIN32EMUTWICECLASS", ProgramInstance());
  ASSERT_NE(window, nullptr) << GetLastError();
  EXPECT_TRUE(DestroyWindow(window));
}

TEST(WindowClassTest, ANullInstanceStandsForTheProgram) {
  const WNDCLASSA withoutInstance = ClassNamed("Win32EmuNullInstanceClass", nullptr);
  ASSERT_NE(RegisterClassA(&withoutInstance), 0) << GetLastError();
  // Same name, but with the explicit handle: the collision shows that the null instance was
  // resolved to the program.
  const WNDCLASSA withProgram = ClassNamed("Win32EmuNullInstanceClass", ProgramInstance());
  SetLastError(0);
  EXPECT_EQ(RegisterClassA(&withProgram), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  // The cast gives both list elements the type HINSTANCE, which the braced list needs to deduce
  // one type.
  for (HINSTANCE instance : {static_cast<HINSTANCE>(nullptr), ProgramInstance()}) {
    HWND window = CreateHidden("Win32EmuNullInstanceClass", instance);
    ASSERT_NE(window, nullptr) << GetLastError();
    EXPECT_TRUE(DestroyWindow(window));
  }
}

// Classes belong to a module: another module may register the same name, and a window is created
// from the class of the module it names.
TEST(WindowClassTest, ClassesOfDifferentModulesAreDistinct) {
  // Serves just as a different owner for the class; the test loads no module for it.
  HINSTANCE otherModule = reinterpret_cast<HINSTANCE>(0x5550000);
  const WNDCLASSA mine = ClassNamed("Win32EmuModuleClass", ProgramInstance());
  ASSERT_NE(RegisterClassA(&mine), 0) << GetLastError();
  SetLastError(0);
  // Must come before the second registration, which would give this module a class of that name to
  // find.
  HWND fromOtherModule = CreateHidden("Win32EmuModuleClass", otherModule);
  EXPECT_EQ(fromOtherModule, nullptr);
  ExpectClassNotFound(GetLastError());
  const WNDCLASSA theirs = ClassNamed("Win32EmuModuleClass", otherModule);
  EXPECT_NE(RegisterClassA(&theirs), 0) << GetLastError();
}

// A class goes only when no window of it is left; afterwards its name can be registered again.
TEST(WindowClassTest, UnregisteringNeedsTheClassAndNoWindowOfIt) {
  const WNDCLASSA windowClass = ClassNamed("Win32EmuUnregisterClass", ProgramInstance());
  ASSERT_NE(RegisterClassA(&windowClass), 0) << GetLastError();
  HWND window = CreateHidden("Win32EmuUnregisterClass", ProgramInstance());
  ASSERT_NE(window, nullptr) << GetLastError();
  struct Case {
    const char* name;
    DWORD error;  // 0: unregistered
  };
  // The attempts build on each other's effects, so their order matters. The last error is compared
  // just for expected failures, since success need not set it.
  const auto attempt = [](const Case& c) {
    SCOPED_TRACE(c.name);
    SetLastError(0);
    const BOOL done = UnregisterClassA(c.name, ProgramInstance());
    EXPECT_EQ(done != FALSE, c.error == 0);
    if (c.error != 0) {
      EXPECT_EQ(GetLastError(), c.error);
    }
  };
  attempt({"Win32EmuNoSuchClassToUnregister", ERROR_CLASS_DOES_NOT_EXIST});
  // The window created above is still alive here, which is what blocks the removal.
  attempt({"Win32EmuUnregisterClass", ERROR_CLASS_HAS_WINDOWS});
  ASSERT_TRUE(DestroyWindow(window));
  attempt({"WIN32EMUUNREGISTERCLASS", 0});  // by any case of its name
  attempt({"Win32EmuUnregisterClass", ERROR_CLASS_DOES_NOT_EXIST});
  SetLastError(0);
  EXPECT_EQ(CreateHidden("Win32EmuUnregisterClass", ProgramInstance()), nullptr);
  ExpectClassNotFound(GetLastError());
  EXPECT_NE(RegisterClassA(&windowClass), 0) << GetLastError();
  EXPECT_TRUE(UnregisterClassA("Win32EmuUnregisterClass", ProgramInstance()));
}

TEST(WindowClassTest, CreatingAWindowOfAnUnknownClassFails) {
  SetLastError(0);
  EXPECT_EQ(CreateHidden("Win32EmuNoSuchClass", nullptr), nullptr);
  ExpectClassNotFound(GetLastError());
}

// The creation messages a procedure sees before CreateWindowExA returns, in the creating thread.
struct CreationCall {
  // The class name is copied into a string because the message's pointer need not outlive the
  // call; the creation parameter stays a raw pointer since just its address is compared.
  UINT message;
  DWORD thread;
  bool windowValid;
  const void* createParams;
  std::string className;
};
std::vector<CreationCall> creationCalls;
HWND returnedWindow = nullptr;
// WM_NULL refuses nothing, because the comparison is reached just for WM_NCCREATE and WM_CREATE.
LRESULT refuseAt = WM_NULL;  // the message the procedure refuses, if any

// The call is recorded before it is refused, so a refused message is the last entry. The two
// messages signal refusal differently: FALSE for WM_NCCREATE, -1 for WM_CREATE.
LRESULT CALLBACK CreationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE || message == WM_CREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    creationCalls.push_back({message, GetCurrentThreadId(), IsWindow(window) != FALSE, creation->lpCreateParams,
                             creation->lpszClass});
    if (static_cast<LRESULT>(message) == refuseAt) return message == WM_NCCREATE ? FALSE : -1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(WindowCreationTest, TheProcedureSeesTheCreationBeforeCreateWindowReturns) {
  WNDCLASSA windowClass = ClassNamed("Win32EmuCreationClass", nullptr);
  windowClass.lpfnWndProc = CreationProcedure;
  ASSERT_NE(RegisterClassA(&windowClass), 0) << GetLastError();
  int parameter = 0;
  creationCalls.clear();
  refuseAt = WM_NULL;
  returnedWindow = CreateWindowExA(0, "Win32EmuCreationClass", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                   &parameter);
  ASSERT_NE(returnedWindow, nullptr) << GetLastError();
  ASSERT_EQ(creationCalls.size(), 2u);
  EXPECT_EQ(creationCalls[0].message, static_cast<UINT>(WM_NCCREATE));
  EXPECT_EQ(creationCalls[1].message, static_cast<UINT>(WM_CREATE));
  for (const CreationCall& call : creationCalls) {
    EXPECT_EQ(call.thread, GetCurrentThreadId());
    EXPECT_TRUE(call.windowValid);
    EXPECT_EQ(call.createParams, &parameter);
    EXPECT_EQ(call.className, "Win32EmuCreationClass");
  }
  EXPECT_TRUE(DestroyWindow(returnedWindow));

  // A procedure that refuses either message makes the creation fail.
  for (UINT refused : {static_cast<UINT>(WM_NCCREATE), static_cast<UINT>(WM_CREATE)}) {
    SCOPED_TRACE(refused);
    refuseAt = refused;
    creationCalls.clear();
    EXPECT_EQ(CreateWindowExA(0, "Win32EmuCreationClass", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    // Stops the test before back() is called on an empty vector, which would be undefined.
    // Refusing WM_NCCREATE should leave one entry, refusing WM_CREATE two.
    ASSERT_FALSE(creationCalls.empty());
    EXPECT_EQ(creationCalls.back().message, refused);
  }
  // Restored so that later windows using this procedure are not refused.
  refuseAt = WM_NULL;
}

TEST(WindowClassTest, TheStockWhiteBrushExists) { EXPECT_NE(GetStockObject(WHITE_BRUSH), nullptr); }

}  // namespace
}  // namespace win32emu_test

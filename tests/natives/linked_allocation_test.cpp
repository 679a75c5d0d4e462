// Allocations of the natives that fail, with the natives linked into this program from the bridge's
// static archive so that the program's allocator is theirs on either target: the standard string and
// stream of the names file, and the buffers that the natives allocate without throwing. Each native
// raises OutOfMemoryError and returns 0; no C++ exception leaves it, and a buffer it could not get is
// never handed to the service.
#include <jni.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fakejvm/fakejvm.h"
#include "lumapi_control.h"
#include "names_files.h"
#include "program_allocator.h"

extern "C" {
jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_neGetConnectionNames(JNIEnv*, jobject, jstring);
jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_neGetInterfaceNames(JNIEnv*, jobject, jstring, jstring);
jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_eLogon(JNIEnv*, jobject, jstring, jstring, jstring, jstring);
}

namespace natives_test {
namespace {

// A names text longer than anything else allocated during the call, and short enough for the first
// buffer: its ANSI copy is the one block of about this size.
constexpr size_t kNamesUnits = 1000;

using Native = std::function<jint(fakejvm::NativeCall& call, jstring fileName)>;

jint ConnectionNames(fakejvm::NativeCall& call, jstring fileName) {
  return Java_com_Korvex_Airvane_API_eWirelessAPI_neGetConnectionNames(call.env(), nullptr, fileName);
}
jint InterfaceNames(fakejvm::NativeCall& call, jstring fileName) {
  return Java_com_Korvex_Airvane_API_eWirelessAPI_neGetInterfaceNames(call.env(), nullptr, call.string(u"adapter"),
                                                                       fileName);
}
jint Logon(fakejvm::NativeCall& call, jstring) {
  return Java_com_Korvex_Airvane_API_eWirelessAPI_eLogon(call.env(), nullptr, call.string(u"user"),
                                                          call.string(u"password"), call.string(u"domain"),
                                                          call.string(u"token"));
}

enum class Failing { NamesAnsiText, NothrowBuffer };

struct LinkedCase {
  const char* name;
  Native native;
  Failing failing;
  int nothrowBefore;   // for a nothrow buffer: how many are had before the one that is not
  bool tooSmallFirst;  // the first names request answers 35, so that a second buffer is needed
  int expectedCalls;
};

void PrintTo(const LinkedCase& c, std::ostream* os) { *os << c.name; }

const LinkedCase kCases[] = {
    {"ConnectionNames_AnsiText", ConnectionNames, Failing::NamesAnsiText, 0, false, 1},
    {"InterfaceNames_AnsiText", InterfaceNames, Failing::NamesAnsiText, 0, false, 1},
    {"ConnectionNames_FileName", ConnectionNames, Failing::NothrowBuffer, 0, false, 0},
    {"ConnectionNames_FirstBuffer", ConnectionNames, Failing::NothrowBuffer, 1, false, 0},
    {"ConnectionNames_SecondBuffer", ConnectionNames, Failing::NothrowBuffer, 2, true, 1},
    {"InterfaceNames_First", InterfaceNames, Failing::NothrowBuffer, 0, false, 0},
    {"InterfaceNames_FirstBuffer", InterfaceNames, Failing::NothrowBuffer, 2, false, 0},
    {"InterfaceNames_SecondBuffer", InterfaceNames, Failing::NothrowBuffer, 3, true, 1},
    {"Logon_First", Logon, Failing::NothrowBuffer, 0, false, 0},
    {"Logon_Fourth", Logon, Failing::NothrowBuffer, 3, false, 0},
};

class LinkedAllocationTest : public ::testing::TestWithParam<LinkedCase> {
 protected:
  void SetUp() override { lumapi_ctl_reset(); }
  void TearDown() override {
    program_allocator::Disarm();
    EXPECT_TRUE(fakejvm::NoViolations(vm));
    EXPECT_TRUE(fakejvm::NoLeakedReferences(vm));
    EXPECT_TRUE(fakejvm::NoPendingExceptions(vm));
    lumapi_ctl_reset();
  }
  fakejvm::Vm vm;
  TempFolder folder;
};

TEST_P(LinkedAllocationTest, RaisesOutOfMemoryErrorAndReturnsZero) {
  const LinkedCase& c = GetParam();
  const std::u16string names(kNamesUnits, u'n');
  for (int request : {1, 2}) {
    lumapi_ctl_set_names(request, reinterpret_cast<const uint16_t*>(names.data()), static_cast<int>(names.size()));
  }
  if (c.tooSmallFirst) {
    lumapi_ctl_push_status("eGetConnectionNames", 35, 1);
    lumapi_ctl_push_status("eGetInterfaceNames", 35, 1);
  }

  jint result = -1;
  int failed = 0;
  {
    fakejvm::NativeCall call(vm);
    const jstring fileName = call.string(folder.Name(u"names.txt"));
    if (c.failing == Failing::NamesAnsiText) {
      program_allocator::FailThrowingBetween(kNamesUnits, kNamesUnits + 64);
    } else {
      program_allocator::FailNothrowAfter(c.nothrowBefore);
    }
    result = c.native(call, fileName);
    failed = program_allocator::Disarm();
  }

  EXPECT_EQ(1, failed) << "allocations made to fail";
  EXPECT_EQ(0, result);
  const fakejvm::Object pending = vm.takePendingException();
  EXPECT_EQ("java/lang/OutOfMemoryError", pending.className());
  EXPECT_EQ(c.expectedCalls, lumapi_ctl_call_count());
  EXPECT_TRUE(folder.Entries().empty()) << "no names file";
}

INSTANTIATE_TEST_SUITE_P(EveryBuffer, LinkedAllocationTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace natives_test

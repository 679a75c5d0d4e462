// Java strings longer than any buffer a 32-bit process can hold for them: twice the string with a
// terminator passes 2 GiB from 536,870,911 units, and from 2^31 - 1 units (the longest Java string) its
// count of units no longer fits 32 bits. Every native that copies a string then raises OutOfMemoryError
// and returns 0 before the service is called, and never asks the virtual machine for the units.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "names_files.h"
#include "natives_fixture.h"

namespace natives_test {
namespace {

struct StringParams {
  const char* native;
  std::string params;  // in order: 's' a string, 'f' the names file's name, 'h' a handle object
};

const StringParams kNatives[] = {
    {"eChangePassword", "ss"}, {"eAuthenticate", "ss"},        {"eUseAdapter", "hs"},
    {"eOpenInterface", "ssh"}, {"eLogon", "ssss"},             {"neGetConnectionNames", "f"},
    {"neGetInterfaceNames", "sf"},
};

struct LongLength {
  const char* name;
  jsize units;
};

const LongLength kLengths[] = {
    {"BufferPast2GiB", 536870911},
    {"UnitCountPast32Bits", 0x7fffffff},
};

struct LongStringCase {
  const StringParams* native;
  size_t param;  // which parameter is the long string
  LongLength length;
};

void PrintTo(const LongStringCase& c, std::ostream* os) {
  *os << c.native->native << " parameter " << c.param << " of " << c.length.units << " units";
}

std::vector<LongStringCase> AllCases() {
  std::vector<LongStringCase> cases;
  for (const StringParams& native : kNatives) {
    for (size_t i = 0; i < native.params.size(); ++i) {
      if (native.params[i] == 'h') continue;
      for (const LongLength& length : kLengths) cases.push_back({&native, i, length});
    }
  }
  return cases;
}

class LongStringTest : public NativesTest, public ::testing::WithParamInterface<LongStringCase> {
 protected:
  TempFolder folder;
};

TEST_P(LongStringTest, RaisesOutOfMemoryErrorBeforeTheService) {
  const LongStringCase& c = GetParam();
  std::vector<JavaArg> args;
  const fakejvm::Object handle = Handle(7);
  for (size_t i = 0; i < c.native->params.size(); ++i) {
    const char kind = c.native->params[i];
    if (i == c.param) {
      args.push_back(vm.newStringOfReportedLength(c.length.units));
    } else if (kind == 'h') {
      args.push_back(handle);
    } else {
      args.push_back(String(kind == 'f' ? folder.Name(u"names.txt") : u"text"));
    }
  }

  EXPECT_EQ(0, Call(c.native->native, args));

  EXPECT_EQ("java/lang/OutOfMemoryError", TakePendingClass());
  EXPECT_EQ(0, lumapi_ctl_call_count()) << "the service was called";
  EXPECT_TRUE(CallsOn(handle, "setInterfaceHandle").empty()) << "the handle object was written";
  EXPECT_TRUE(folder.Entries().empty()) << "no names file";
}  // the fixture finds no violation: the long string's units were never asked for

INSTANTIATE_TEST_SUITE_P(EveryStringParameter, LongStringTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) {
                           return std::string(info.param.native->native) + "_" + std::to_string(info.param.param) +
                                  "_" + info.param.length.name;
                         });

}  // namespace
}  // namespace natives_test

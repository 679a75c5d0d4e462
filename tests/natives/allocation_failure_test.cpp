// The bridge's own buffers cannot be had: a copy of a string, a names buffer. The native raises
// OutOfMemoryError and returns; a string it could not copy never reaches the service, and a names buffer
// it could not get is never asked to be filled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "allocator_hooks.h"
#include "names_files.h"
#include "natives_fixture.h"

namespace natives_test {
namespace {

struct AllocationCase {
  const char* name;
  const char* native;
  std::vector<const char*> params;  // "s" a string, "f" the file name, "h" a handle object
  int failing;                      // which of the native's buffers cannot be had (0: the first)
  bool tooSmallFirst;               // the first names request answers 35, so a second buffer is needed
  int expectedCalls;
};

void PrintTo(const AllocationCase& c, std::ostream* os) { *os << c.name; }

const AllocationCase kCases[] = {
    {"eChangePassword_first", "eChangePassword", {"s", "s"}, 0, false, 0},
    {"eChangePassword_second", "eChangePassword", {"s", "s"}, 1, false, 0},
    {"eAuthenticate_first", "eAuthenticate", {"s", "s"}, 0, false, 0},
    {"eAuthenticate_second", "eAuthenticate", {"s", "s"}, 1, false, 0},
    {"eUseAdapter_adapter", "eUseAdapter", {"h", "s"}, 0, false, 0},
    {"eOpenInterface_first", "eOpenInterface", {"s", "s", "h"}, 0, false, 0},
    {"eOpenInterface_second", "eOpenInterface", {"s", "s", "h"}, 1, false, 0},
    {"eLogon_first", "eLogon", {"s", "s", "s", "s"}, 0, false, 0},
    {"eLogon_third", "eLogon", {"s", "s", "s", "s"}, 2, false, 0},
    {"eLogon_fourth", "eLogon", {"s", "s", "s", "s"}, 3, false, 0},
    {"neGetConnectionNames_fileName", "neGetConnectionNames", {"f"}, 0, false, 0},
    {"neGetConnectionNames_firstBuffer", "neGetConnectionNames", {"f"}, 1, false, 0},
    {"neGetConnectionNames_secondBuffer", "neGetConnectionNames", {"f"}, 2, true, 1},
    {"neGetInterfaceNames_first", "neGetInterfaceNames", {"s", "f"}, 0, false, 0},
    {"neGetInterfaceNames_fileName", "neGetInterfaceNames", {"s", "f"}, 1, false, 0},
    {"neGetInterfaceNames_firstBuffer", "neGetInterfaceNames", {"s", "f"}, 2, false, 0},
    {"neGetInterfaceNames_secondBuffer", "neGetInterfaceNames", {"s", "f"}, 3, true, 1},
};

class AllocationFailureTest : public NativesTest, public ::testing::WithParamInterface<AllocationCase> {
 protected:
  TempFolder folder;
};

TEST_P(AllocationFailureTest, RaisesOutOfMemoryErrorAndAsksNothingOfTheMissingBuffer) {
  const AllocationCase& c = GetParam();
  std::vector<JavaArg> args;
  for (const std::string param : c.params) {
    if (param == "h") {
      args.push_back(Handle(1));
    } else {
      args.push_back(String(param == "f" ? folder.Name(u"names.txt") : u"text"));
    }
  }
  if (c.tooSmallFirst) {
    lumapi_ctl_push_status("eGetConnectionNames", 35, 1);
    lumapi_ctl_push_status("eGetInterfaceNames", 35, 1);
  }

  allocator_hooks::FailNothrowAllocations(1, c.failing);
  Call(c.native, args);
  allocator_hooks::Disarm();

  EXPECT_EQ("java/lang/OutOfMemoryError", TakePendingClass());
  EXPECT_EQ(c.expectedCalls, lumapi_ctl_call_count());
  EXPECT_TRUE(folder.Entries().empty()) << "no names file";
}

INSTANTIATE_TEST_SUITE_P(EveryBuffer, AllocationFailureTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace natives_test

// The names natives: the first request with 1023 units of room, a second one with 4095 only after "too
// small" (35), and the text of the last request written to the file when its status is 0, and otherwise
// no file touched. The texts here are ASCII; the code pages have tests of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "names_files.h"
#include "natives_fixture.h"
#include "service_api.h"

namespace natives_test {
namespace {

using namespace std::string_literals;

struct NamesNative {
  const char* native;
  const char* operation;
  size_t capacityArg;  // position of the capacity among the operation's arguments
  bool takesFirst;     // neGetInterfaceNames passes a first string to every request
};

void PrintTo(const NamesNative& n, std::ostream* os) { *os << n.native; }

const NamesNative kNamesNatives[] = {
    {"neGetConnectionNames", "eGetConnectionNames", 1, false},
    {"neGetInterfaceNames", "eGetInterfaceNames", 2, true},
};

const std::u16string kFirst = u"Adapter \u00e9 1";

class NamesFixture : public NativesTest {
 protected:
  jint CallNames(const NamesNative& n, const std::u16string& fileName, const std::u16string& first = kFirst) {
    if (n.takesFirst) return Call(n.native, {String(first), String(fileName)});
    return Call(n.native, {String(fileName)});
  }
  TempFolder folder;
};

struct NamesCase {
  const char* name;
  std::vector<int> statuses;  // of the requests, in turn
  std::u16string text1;       // the names text the first request writes
  std::u16string text2;       // the names text the second request writes
  int expectedStatus;
  std::vector<int> expectedCapacities;  // one per request made
  std::optional<std::string> file;      // what the file holds afterwards; nothing: the file is not touched
};

void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.name; }

const NamesCase kNamesCases[] = {
    {"FirstFits", {0}, u"alpha\nbeta\ngamma", u"unused", 0, {1023}, "alpha\nbeta\ngamma"s},
    {"TooSmallThenFits", {35, 0}, u"cut sh", u"Home\nOffice\n", 0, {1023, 4095}, "Home\nOffice\n"s},
    {"TooSmallTwice", {35, 35}, u"x", u"y", 35, {1023, 4095}, std::nullopt},
    {"OtherStatus", {7}, u"x", u"y", 7, {1023}, std::nullopt},
    {"NegativeStatus", {-1}, u"x", u"y", -1, {1023}, std::nullopt},
    {"FailsAfterTooSmall", {35, INT_MIN}, u"x", u"y", INT_MIN, {1023, 4095}, std::nullopt},
    {"EmptyText", {0}, u"", u"", 0, {1023}, ""s},
    {"ZeroUnitInside", {0}, u"one\0two"s, u"", 0, {1023}, "one"s},
    // The service fills all the room it is given; the unit behind it stays the terminator.
    {"FirstBufferFull", {0}, std::u16string(1500, u'a'), u"", 0, {1023}, std::string(1023, 'a')},
    {"SecondBufferFull", {35, 0}, u"x", std::u16string(5000, u'n'), 0, {1023, 4095}, std::string(4095, 'n')},
};

constexpr char kOldContent[] = "old content that is longer than any names text written over it\n";

class NamesRequestTest : public NamesFixture,
                         public ::testing::WithParamInterface<std::tuple<NamesNative, NamesCase, bool>> {};

TEST_P(NamesRequestTest, WritesTheLastRequestsTextOnlyOnSuccess) {
  const NamesNative& n = std::get<0>(GetParam());
  const NamesCase& c = std::get<1>(GetParam());
  const bool fileExisted = std::get<2>(GetParam());
  for (int status : c.statuses) lumapi_ctl_push_status(n.operation, status, 1);
  lumapi_ctl_set_names(1, reinterpret_cast<const uint16_t*>(c.text1.data()), static_cast<int>(c.text1.size()));
  lumapi_ctl_set_names(2, reinterpret_cast<const uint16_t*>(c.text2.data()), static_cast<int>(c.text2.size()));
  const std::filesystem::path file = folder.path() / "names.txt";
  if (fileExisted) WriteBytes(file, kOldContent);

  EXPECT_EQ(c.expectedStatus, CallNames(n, folder.Name(u"names.txt")));

  const std::vector<LoggedCall> calls = LoggedCalls();
  ASSERT_EQ(c.expectedCapacities.size(), calls.size()) << "requests made";
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE("request " + std::to_string(i + 1));
    EXPECT_EQ(n.operation, calls[i].operation);
    ASSERT_EQ(n.capacityArg + 1, calls[i].args.size());
    EXPECT_EQ(c.expectedCapacities[i], calls[i].args[n.capacityArg].value);
    EXPECT_NE(0, calls[i].args[n.capacityArg - 1].value) << "a buffer is given";
    if (n.takesFirst) {
      EXPECT_EQ(kFirst, calls[i].args[0].text.value_or(u"(null)"));
    }
  }
  if (c.file) {
    EXPECT_EQ(AsTextModeFile(*c.file), ReadBytes(file).value_or("(no file)"));
  } else if (fileExisted) {
    EXPECT_EQ(kOldContent, ReadBytes(file).value_or("(no file)")) << "a failed request leaves the file alone";
  } else {
    EXPECT_FALSE(std::filesystem::exists(file)) << "a failed request makes no file";
  }
  EXPECT_LE(folder.Entries().size(), 1u) << "nothing but the names file";
}

INSTANTIATE_TEST_SUITE_P(Requests, NamesRequestTest,
                         ::testing::Combine(::testing::ValuesIn(kNamesNatives), ::testing::ValuesIn(kNamesCases),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).native) + "_" + std::get<1>(info.param).name +
                                  (std::get<2>(info.param) ? "_OverExistingFile" : "_NoFileBefore");
                         });

class NamesNativeTest : public NamesFixture, public ::testing::WithParamInterface<NamesNative> {};

// A file that cannot be opened is reported with the bridge's own negative status, and leaves nothing.
TEST_P(NamesNativeTest, AFileThatCannotBeOpenedGivesTheBridgeStatus) {
  const NamesNative& n = GetParam();
  std::filesystem::create_directory(folder.path() / "a folder");
  const struct {
    const char* name;
    std::u16string fileName;
  } cases[] = {
      {"missing folder", folder.Name(u"missing/names.txt")},
      {"empty name", u""},
      {"the name of a folder", folder.Name(u"a folder")},
  };
  const std::u16string text = u"Home";
  lumapi_ctl_set_names(1, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BRIDGE_STATUS_FILE_OPEN_FAILED, CallNames(n, c.fileName));
    EXPECT_EQ(std::vector<std::u16string>{u"a folder"}, folder.Entries());
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "a folder"));
  }
  EXPECT_LT(BRIDGE_STATUS_FILE_OPEN_FAILED, 0);
}

// The file name, like every string, ends at its first U+0000.
TEST_P(NamesNativeTest, TheFileNameEndsAtAZeroUnit) {
  const NamesNative& n = GetParam();
  const std::u16string text = u"Office";
  lumapi_ctl_set_names(1, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()));

  EXPECT_EQ(0, CallNames(n, folder.Name(u"cut.txt") + u"\0.ignored"s));

  EXPECT_EQ(std::vector<std::u16string>{u"cut.txt"}, folder.Entries());
  EXPECT_EQ("Office", ReadBytes(folder.path() / "cut.txt").value_or("(no file)"));
}

// A file that opens but takes no bytes (the device that is always full): the bridge's write failure status.
TEST_P(NamesNativeTest, AFileThatCannotBeWrittenGivesTheBridgeStatus) {
  const NamesNative& n = GetParam();
  // The POSIX device, and the same device as Wine's drive Z: shows it.
  std::u16string full;
  for (const char16_t* candidate : {u"/dev/full", u"Z:\\dev\\full"}) {
    // Each is absolute only where it names the device; elsewhere it would name a file of the folder.
    if (!std::filesystem::path(candidate).is_absolute()) continue;
    std::ofstream probe(std::filesystem::path(candidate), std::ios::out);
    if (!probe.is_open()) continue;
    probe << "x";
    probe.close();
    if (probe.fail()) full = candidate;
  }
  if (full.empty()) GTEST_SKIP() << "this machine has no device that is always full";
  const std::u16string text = u"Home\nOffice";
  lumapi_ctl_set_names(1, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()));

  EXPECT_EQ(BRIDGE_STATUS_FILE_WRITE_FAILED, CallNames(n, full));
  EXPECT_LT(BRIDGE_STATUS_FILE_WRITE_FAILED, 0);
}

INSTANTIATE_TEST_SUITE_P(BothNamesNatives, NamesNativeTest, ::testing::ValuesIn(kNamesNatives),
                         [](const auto& info) { return std::string(info.param.native); });

// The first string of neGetInterfaceNames is always given as a text: empty, it is an empty text, not null.
TEST_F(NamesFixture, InterfaceNamesPassAnEmptyFirstStringAsAnEmptyText) {
  lumapi_ctl_push_status("eGetInterfaceNames", 35, 1);

  EXPECT_EQ(0, CallNames(kNamesNatives[1], folder.Name(u"names.txt"), u""));

  const std::vector<LoggedCall> calls = LoggedCalls();
  ASSERT_EQ(2u, calls.size());
  for (const LoggedCall& call : calls) {
    ASSERT_TRUE(call.args.at(0).text.has_value()) << "null passed";
    EXPECT_EQ(u"", *call.args[0].text);
  }
}

}  // namespace
}  // namespace natives_test

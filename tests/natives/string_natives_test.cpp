// The natives whose arguments include strings: every Java string reaches its own argument of the service
// operation as the same UTF-16 units, cut before a U+0000, null in place of an empty string except for
// eChangePassword; and each returns the operation's status unchanged.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "natives_fixture.h"

namespace natives_test {
namespace {

struct StringNative {
  const char* native;
  bool nullIfEmpty;
  std::vector<int> textArgs;  // the service argument that receives each Java string, in order
  int serviceArgs;
  // The Java arguments: the strings in order, with `handle` where the native takes a handle object.
  std::function<std::vector<JavaArg>(const std::vector<fakejvm::Object>& strings, const fakejvm::Object& handle)>
      javaArgs;
};

const StringNative kStringNatives[] = {
    {"eChangePassword", false, {0, 1}, 2, [](const auto& s, const auto&) { return std::vector<JavaArg>{s[0], s[1]}; }},
    {"eAuthenticate", true, {0, 1}, 2, [](const auto& s, const auto&) { return std::vector<JavaArg>{s[0], s[1]}; }},
    {"eUseAdapter", true, {1}, 2, [](const auto& s, const auto& h) { return std::vector<JavaArg>{h, s[0]}; }},
    {"eOpenInterface", true, {0, 1}, 3,
     [](const auto& s, const auto& h) { return std::vector<JavaArg>{s[0], s[1], h}; }},
    {"eLogon", true, {0, 1, 2, 3}, 4,
     [](const auto& s, const auto&) { return std::vector<JavaArg>{s[0], s[1], s[2], s[3]}; }},
};

void PrintTo(const StringNative& n, std::ostream* os) { *os << n.native; }

struct TextCase {
  const char* name;
  std::u16string given[4];     // the Java strings, one per string parameter
  std::u16string expected[4];  // the text the service must receive (for an empty Java string: see below)
  int status;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

std::u16string Long(char16_t fill, char16_t last) { return std::u16string(5000, fill) + last; }

using namespace std::string_literals;

const TextCase kTextCases[] = {
    {"Distinct",
     {u"first-\u00e9", u"second \u0394\u03b9", u"third \u4e2d\u6587", u"fourth"},
     {u"first-\u00e9", u"second \u0394\u03b9", u"third \u4e2d\u6587", u"fourth"},
     0},
    {"AllEmpty", {u"", u"", u"", u""}, {u"", u"", u"", u""}, 35},
    {"SomeEmpty", {u"", u"b", u"", u"d"}, {u"", u"b", u"", u"d"}, -1},
    // A string that holds only a U+0000 is not empty: it passes as an empty text, never as null.
    {"ZeroUnitCuts",
     {u"ab\0cd"s, u"\0hidden"s, u"x\0"s, u"pass\0word"s},
     {u"ab", u"", u"x", u"pass"},
     INT_MIN},
    // Surrogates pass as the virtual machine holds them, paired or not.
    {"Surrogates",
     {u"\U0001F600", u"a\U00010348b", u"\xD83D", u"\xDE00\xD83D"},
     {u"\U0001F600", u"a\U00010348b", u"\xD83D", u"\xDE00\xD83D"},
     INT_MAX},
    {"Long",
     {Long(u'k', u'1'), Long(u'\u00fc', u'2'), Long(u'\u4e2d', u'3'), Long(u'z', u'4')},
     {Long(u'k', u'1'), Long(u'\u00fc', u'2'), Long(u'\u4e2d', u'3'), Long(u'z', u'4')},
     7},
};

class StringNativeTest : public NativesTest,
                         public ::testing::WithParamInterface<std::tuple<StringNative, TextCase>> {};

TEST_P(StringNativeTest, EachStringReachesItsArgument) {
  const StringNative& native = std::get<0>(GetParam());
  const TextCase& text = std::get<1>(GetParam());
  lumapi_ctl_set_status(native.native, text.status, 1);
  lumapi_ctl_set_open_interface_handle(31337);
  std::vector<fakejvm::Object> strings;
  for (size_t i = 0; i < native.textArgs.size(); ++i) strings.push_back(String(text.given[i]));
  const fakejvm::Object handle = Handle(606);

  EXPECT_EQ(text.status, Call(native.native, native.javaArgs(strings, handle)));

  const std::vector<LoggedCall> calls = LoggedCalls();
  ASSERT_EQ(1u, calls.size()) << "exactly one service call";
  const LoggedCall& call = calls[0];
  EXPECT_EQ(native.native, call.operation);
  ASSERT_EQ(static_cast<size_t>(native.serviceArgs), call.args.size());
  for (size_t i = 0; i < native.textArgs.size(); ++i) {
    SCOPED_TRACE("string " + std::to_string(i + 1));
    const LoggedArg& arg = call.args[static_cast<size_t>(native.textArgs[i])];
    ASSERT_EQ(LUMAPI_ARG_TEXT, arg.kind);
    if (text.given[i].empty() && native.nullIfEmpty) {
      EXPECT_FALSE(arg.text.has_value()) << "an empty string passes as null, got " << Describe(arg.text);
    } else {
      ASSERT_TRUE(arg.text.has_value()) << "null passed";
      EXPECT_EQ(text.expected[i], *arg.text) << Describe(text.expected[i]) << " expected, got " << Describe(arg.text);
    }
  }

  const std::string name = native.native;
  if (name == "eUseAdapter") {
    EXPECT_EQ(606, call.args[0].value) << "the handle comes first";
    EXPECT_EQ(1u, CallsOn(handle, "getInterfaceHandle").size());
  }
  if (name == "eOpenInterface") {
    EXPECT_NE(0, call.args[2].value) << "the service is given the address of an int";
    EXPECT_TRUE(CallsOn(handle, "getInterfaceHandle").empty()) << "the handle object only receives the answer";
    // The new handle is written on success only.
    EXPECT_EQ(text.status == 0 ? 1u : 0u, CallsOn(handle, "setInterfaceHandle").size());
    EXPECT_EQ(fakejvm::Value(text.status == 0 ? 31337 : 606), handle.get("handle"));
  }
}

INSTANTIATE_TEST_SUITE_P(AllStringNatives, StringNativeTest,
                         ::testing::Combine(::testing::ValuesIn(kStringNatives), ::testing::ValuesIn(kTextCases)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).native) + "_" + std::get<1>(info.param).name;
                         });

// Every status comes back as it is, whatever the texts.
class StringNativeStatusTest : public NativesTest,
                               public ::testing::WithParamInterface<std::tuple<StringNative, int>> {};

TEST_P(StringNativeStatusTest, ReturnsTheServicesStatus) {
  const StringNative& native = std::get<0>(GetParam());
  const int status = std::get<1>(GetParam());
  lumapi_ctl_set_status(native.native, status, 1);
  std::vector<fakejvm::Object> strings;
  for (size_t i = 0; i < native.textArgs.size(); ++i) strings.push_back(String(u"t"));

  EXPECT_EQ(status, Call(native.native, native.javaArgs(strings, Handle(1))));
  EXPECT_EQ(1, lumapi_ctl_count_calls(native.native));
}

INSTANTIATE_TEST_SUITE_P(AllStringNatives, StringNativeStatusTest,
                         ::testing::Combine(::testing::ValuesIn(kStringNatives),
                                            ::testing::ValuesIn(TableStatuses())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).native) + "_" +
                                  StatusName(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace natives_test

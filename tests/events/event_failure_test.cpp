// Events that cannot reach Java: a callback, value class or constructor that is missing, a creation that
// fails while the arguments are built, and codes that have no case. Each traces what it must, hands
// its record back, leaves no exception pending, and the next event is delivered as usual.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "event_callbacks.h"
#include "event_fixture.h"
#include "event_rows.h"

namespace {

const EventRow& RowNamed(const std::string& name) {
  for (const EventRow& row : EventRows()) {
    if (row.name == name) return row;
  }
  ADD_FAILURE() << "no row " << name;
  return EventRows().front();
}

// Posts `failing`, then an ordinary event, and checks that only the ordinary one reached Java and that
// the trace holds the failure text between the two message lines.
class UndeliveredFixture : public EventFixture {
 protected:
  void ExpectUndelivered(const RecordBytes& failing, const std::string& failureText, uint32_t sentinelCode = 279) {
    const PostedRecord first = Post(failing);
    const EventRow& sentinel = FirstRowOf(sentinelCode);
    const PostedRecord second = Post(sentinel.record);
    Settle();

    const std::vector<fakejvm::CallRecord> callbacks = CallbackCalls();
    ASSERT_EQ(callbacks.size(), 1u) << "only the following event reaches Java";
    EXPECT_EQ(callbacks[0].method, CallbackOf(sentinelCode).method);
    EXPECT_TRUE(CheckArguments(callbacks[0].method, callbacks[0].args, sentinel.arguments, vm_.calls()));
    EXPECT_EQ(TraceLines(), (std::vector<TraceLine>{MessageLine(first), FailureLine(failureText), MessageLine(second)}));
  }
};

// ---- A callback missing, or present under its name with another signature ---------------------------

struct MissingCallbackCase {
  EventCallback callback;
  bool otherSignature;
};
void PrintTo(const MissingCallbackCase& c, std::ostream* os) {
  *os << c.callback.method << (c.otherSignature ? " with another signature" : " missing");
}

class MissingCallbackTest : public UndeliveredFixture, public ::testing::WithParamInterface<MissingCallbackCase> {};

TEST_P(MissingCallbackTest, TracesTheFailureTextAndCallsNothing) {
  const MissingCallbackCase& c = GetParam();
  ClassSetup setup;
  (c.otherSignature ? setup.otherSignatureCallbacks : setup.missingCallbacks).insert(c.callback.code);
  Open(setup);
  ExpectUndelivered(FirstRowOf(c.callback.code).record, c.callback.failureText, c.callback.code == 279 ? 258 : 279);
}

std::vector<MissingCallbackCase> MissingCallbackCases() {
  std::vector<MissingCallbackCase> cases;
  for (const EventCallback& callback : EventCallbacks()) {
    cases.push_back({callback, false});
    cases.push_back({callback, true});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryCallback, MissingCallbackTest, ::testing::ValuesIn(MissingCallbackCases()),
                         [](const ::testing::TestParamInfo<MissingCallbackCase>& info) {
                           return info.param.callback.method + (info.param.otherSignature ? "_OtherSignature" : "_Missing");
                         });

// ---- A value class missing, with another constructor, or with a constructor that throws ---------------

struct ValueClassCase {
  std::string name;
  const ValueClass* cls;
  uint32_t code;
  ValueClassChange change;
};
void PrintTo(const ValueClassCase& c, std::ostream* os) { *os << c.name; }

class ValueClassTest : public UndeliveredFixture, public ::testing::WithParamInterface<ValueClassCase> {};

TEST_P(ValueClassTest, TracesTheFailureTextAndCallsNoCallback) {
  const ValueClassCase& c = GetParam();
  ClassSetup setup;
  setup.valueClasses[c.cls->name] = c.change;
  Open(setup);
  ExpectUndelivered(FirstRowOf(c.code).record, CallbackOf(c.code).failureText);
  const std::vector<fakejvm::CallRecord> made = ConstructorCalls(c.cls->name);
  if (c.change.form == ValueClassForm::ThrowingConstructor) {
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(made[0].thrown.isNull());
  } else {
    EXPECT_TRUE(made.empty()) << "no object of a class without the constructor";
  }
}

ValueClassChange Form(ValueClassForm form, const std::string& otherConstructor = std::string()) {
  ValueClassChange change;
  change.form = form;
  change.otherConstructor = otherConstructor;
  return change;
}

const ValueClassCase kValueClassCases[] = {
    {"ConnectionInfo_Missing", &kConnectionInfo, 262, Form(ValueClassForm::Missing)},
    {"ConnectionInfo_OtherConstructor", &kConnectionInfo, 262,
     Form(ValueClassForm::OtherConstructor, "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;ZZZZ)V")},
    {"ConnectionInfo_ThrowingConstructor", &kConnectionInfo, 262, Form(ValueClassForm::ThrowingConstructor)},
    {"NetworkCapabilities_Missing", &kNetworkCapabilities, 274, Form(ValueClassForm::Missing)},
    {"NetworkCapabilities_OtherConstructor", &kNetworkCapabilities, 274,
     Form(ValueClassForm::OtherConstructor, "(IIJ)V")},
    {"NetworkCapabilities_ThrowingConstructor", &kNetworkCapabilities, 274, Form(ValueClassForm::ThrowingConstructor)},
    {"NetworkStatus_Missing", &kNetworkStatus, 277, Form(ValueClassForm::Missing)},
    {"NetworkStatus_OtherConstructor", &kNetworkStatus, 277, Form(ValueClassForm::OtherConstructor, "(ZZZ)V")},
    {"NetworkStatus_ThrowingConstructor", &kNetworkStatus, 277, Form(ValueClassForm::ThrowingConstructor)},
    {"NetworkAdapters_Missing", &kNetworkAdapters, 301, Form(ValueClassForm::Missing)},
    {"NetworkAdapters_OtherConstructor", &kNetworkAdapters, 301,
     Form(ValueClassForm::OtherConstructor, "(II[Ljava/lang/Object;)V")},
    {"NetworkAdapters_ThrowingConstructor", &kNetworkAdapters, 301, Form(ValueClassForm::ThrowingConstructor)},
};

INSTANTIATE_TEST_SUITE_P(EveryValueClass, ValueClassTest, ::testing::ValuesIn(kValueClassCases),
                         [](const ::testing::TestParamInfo<ValueClassCase>& info) { return info.param.name; });

// ---- A creation that fails while the arguments are built ------------------------------------------------

// The virtual machine refuses one allocation of `kind`, after `after` that succeed, within the event.
// The case must stop there: a further JNI call with the exception pending is recorded as misuse.
struct CreationFailureCase {
  std::string name;
  std::string row;
  fakejvm::Alloc kind;
  int after;
};
void PrintTo(const CreationFailureCase& c, std::ostream* os) { *os << c.name; }

class CreationFailureTest : public UndeliveredFixture, public ::testing::WithParamInterface<CreationFailureCase> {};

TEST_P(CreationFailureTest, EndsTheCaseAtOnce) {
  const CreationFailureCase& c = GetParam();
  const EventRow& row = RowNamed(c.row);
  Open();
  vm_.failAllocations(c.kind, 1, c.after);
  ExpectUndelivered(row.record, CallbackOf(row.record.type()).failureText);
}

using fakejvm::Alloc;
const CreationFailureCase kCreationFailureCases[] = {
    {"AdapterInitialized_Text", "AdapterInitialized_TextLength5", Alloc::String, 0},
    {"AdapterInitialized_EmptyText", "AdapterInitialized_TextLength0", Alloc::String, 0},
    {"Logon_Text", "Logon", Alloc::String, 0},
    {"NetworkMessage_Text", "NetworkMessage", Alloc::String, 0},
    {"NetworkSpecific_Text", "NetworkSpecific", Alloc::String, 0},
    {"OpenInterface_Text", "OpenInterface", Alloc::String, 0},
    {"ConnectionInfo_Text", "ConnectionInfo", Alloc::String, 0},
    {"ConnectionInfo_SecondAddress", "ConnectionInfo", Alloc::String, 1},
    {"ConnectionInfo_FirstAddress", "ConnectionInfo", Alloc::String, 2},
    {"ConnectionInfo_Object", "ConnectionInfo", Alloc::Object, 0},
    {"NetworkCapabilities_Object", "NetworkCapabilities", Alloc::Object, 0},
    {"NetworkStatus_Object", "NetworkStatus", Alloc::Object, 0},
    {"NetworkAdapters_EmptyName", "NetworkAdapters_Count2", Alloc::String, 0},
    {"NetworkAdapters_FirstName", "NetworkAdapters_Count2", Alloc::String, 1},
    {"NetworkAdapters_SecondName", "NetworkAdapters_Count2", Alloc::String, 2},
    {"NetworkAdapters_Array", "NetworkAdapters_Count2", Alloc::ObjectArray, 0},
    {"NetworkAdapters_Object", "NetworkAdapters_Count2", Alloc::Object, 0},
    {"RFModemStatus_Bytes", "RFModemStatus", Alloc::ByteArray, 0},
    {"RFModemStatistics_Bytes", "RFModemStatistics", Alloc::ByteArray, 0},
};

INSTANTIATE_TEST_SUITE_P(EveryCreation, CreationFailureTest, ::testing::ValuesIn(kCreationFailureCases),
                         [](const ::testing::TestParamInfo<CreationFailureCase>& info) { return info.param.name; });

// ---- Codes without a case -------------------------------------------------------------------------------

using CodesWithoutCaseTest = EventFixture;

TEST_F(CodesWithoutCaseTest, AreTracedAndHandedBackOnly) {
  // The gaps of the range, its neighbours, and codes that would alias a case if only their low bits
  // were looked at.
  const uint32_t codes[] = {0,   1,   256, 263, 265, 268, 269, 270,     282,        284,
                            290, 291, 294, 299, 304, 0x10101, 0x1012F, 0xFFFFFFFF, 0x80000101};
  Open();
  std::vector<TraceLine> expected;
  for (uint32_t code : codes) {
    // Room and content for any payload, so that a case run by mistake would find something to deliver.
    RecordBytes record = RecordBytes(code).Params(1, 2, 3, 4).TextLength(3).Text(24, u"abc").Room(32 + 256 * 10 + 200);
    expected.push_back(MessageLine(Post(record)));
  }
  Settle();
  EXPECT_TRUE(CallbackCalls().empty());
  EXPECT_TRUE(vm_.calls().empty()) << "no object was made and no method called";
  EXPECT_EQ(TraceLines(), expected);
}

// ---- Value classes through the class loader of the API object's class ---------------------------------

// An application's own loader for the API's class: it knows the value classes that `known` names
// (binary names, with dots) and no others, and remembers what it was asked.
class ApplicationLoaderTest : public UndeliveredFixture {
 protected:
  void OpenWithLoader(std::set<std::string> known) {
    Open();
    vm_.defineClass("test/ApplicationLoader", "java/lang/ClassLoader")
        .method("loadClass", "(Ljava/lang/String;)Ljava/lang/Class;",
                [this, known](fakejvm::Env& env, fakejvm::Object&, const fakejvm::Args& args) -> fakejvm::Value {
                  const std::string name = args[0].asObject().utf8();
                  if (known.count(name) == 0) {
                    env.throwNew("java/lang/ClassNotFoundException", name);
                    return fakejvm::Value(nullptr);
                  }
                  std::string jniName = name;
                  for (char& c : jniName) c = c == '.' ? '/' : c;
                  return fakejvm::Value(vm_.classObject(jniName));
                });
    loader_ = vm_.newObject("test/ApplicationLoader");
    vm_.setClassLoader(bridge_test::kApiClass, loader_);
  }

  const fakejvm::Object& ApiLoader() const { return loader_; }

  std::vector<std::string> NamesAsked() const {
    std::vector<std::string> names;
    for (const fakejvm::CallRecord& call : vm_.callsTo("loadClass")) names.push_back(call.args[0].asObject().utf8());
    return names;
  }

 private:
  fakejvm::Object loader_;
};

TEST_F(ApplicationLoaderTest, SuppliesEveryValueClassByItsBinaryName) {
  OpenWithLoader({"com.Korvex.Airvane.API.eConnectionInfo", "com.Korvex.Airvane.API.eNetworkCapabilities",
                  "com.Korvex.Airvane.API.eNetworkStatus", "com.Korvex.Airvane.API.eNetworkAdapters"});
  const uint32_t codes[] = {262, 274, 277, 301};
  for (uint32_t code : codes) Post(FirstRowOf(code).record);
  Settle();
  const std::vector<fakejvm::CallRecord> callbacks = CallbackCalls();
  ASSERT_EQ(callbacks.size(), 4u);
  for (size_t i = 0; i < callbacks.size(); ++i) {
    EXPECT_TRUE(CheckArguments(callbacks[i].method, callbacks[i].args, FirstRowOf(codes[i]).arguments, vm_.calls()));
  }
  EXPECT_EQ(NamesAsked(), (std::vector<std::string>{"com.Korvex.Airvane.API.eConnectionInfo",
                                                   "com.Korvex.Airvane.API.eNetworkCapabilities",
                                                   "com.Korvex.Airvane.API.eNetworkStatus",
                                                   "com.Korvex.Airvane.API.eNetworkAdapters"}));
}

// The usual single class path: the loader that defined the API class defined the value classes too,
// and what the event thread's own lookup finds is taken without asking the loader.
TEST_F(ApplicationLoaderTest, AValueClassTheApisLoaderDefinedIsTakenAsFound) {
  OpenWithLoader({});
  vm_.setClassLoader("com/Korvex/Airvane/API/eNetworkStatus", ApiLoader());
  Post(FirstRowOf(277).record);
  Settle();
  const std::vector<fakejvm::CallRecord> callbacks = CallbackCalls();
  ASSERT_EQ(callbacks.size(), 1u);
  EXPECT_TRUE(CheckArguments(callbacks[0].method, callbacks[0].args, FirstRowOf(277).arguments, vm_.calls()));
  EXPECT_TRUE(NamesAsked().empty());
}

TEST_F(ApplicationLoaderTest, AClassItDoesNotKnowIsTracedAsAFailedFiring) {
  OpenWithLoader({"com.Korvex.Airvane.API.eConnectionInfo"});
  ExpectUndelivered(FirstRowOf(277).record, "API Failed firing eMsg_NetworkStatus.");
  EXPECT_EQ(NamesAsked(), std::vector<std::string>{"com.Korvex.Airvane.API.eNetworkStatus"});
}

}  // namespace

// The natives that hand results back at once: the vector of interface handle objects and the statistics
// object filled through its setters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "natives_fixture.h"

namespace natives_test {
namespace {

std::vector<int> Handles(int count, int first) {
  std::vector<int> handles;
  for (int i = 0; i < count; ++i) handles.push_back(first - 3 * i);  // descending, so order shows
  return handles;
}

struct HandleListCase {
  const char* name;
  std::vector<int> listed;  // what the service writes into the array
  int reportedCount;        // what it reports in the count
  int status;
  size_t expectedAdded;  // the first entries of `listed` that must be appended
};

void PrintTo(const HandleListCase& c, std::ostream* os) { *os << c.name; }

const HandleListCase kHandleListCases[] = {
    {"Zero", {}, 0, 0, 0},
    {"One", {-5}, 1, 0, 1},
    {"ThirtyTwo", Handles(32, 1000), 32, 0, 32},
    {"ThirtyThreeReported", Handles(32, 1000), 33, 0, 32},
    {"FarTooMany", Handles(32, -20), 0x7FFFFFFF, 0, 32},
    {"NegativeCount", Handles(4, 9), -1, 0, 0},
    {"FailingStatus", Handles(4, 9), 4, 35, 0},
    {"FailingStatusIntMin", Handles(4, 9), 4, INT_MIN, 0},
};

class HandleListTest : public NativesTest, public ::testing::WithParamInterface<HandleListCase> {};

TEST_P(HandleListTest, AppendsOneHandleObjectPerListedHandleBehindTheVectorsElements) {
  const HandleListCase& c = GetParam();
  lumapi_ctl_set_handle_list(c.listed.data(), static_cast<int>(c.listed.size()), c.reportedCount);
  lumapi_ctl_set_status("eGetAllInterfaceHandles", c.status, 1);
  const fakejvm::Object vector = NewVector();
  const fakejvm::Object front1 = String(u"already here");
  const fakejvm::Object front2 = Handle(77);
  {
    fakejvm::NativeCall call(vm);
    JNIEnv* env = call.env();
    jclass vectorClass = env->GetObjectClass(call.ref(vector));
    jmethodID addElement = env->GetMethodID(vectorClass, "addElement", "(Ljava/lang/Object;)V");
    for (const fakejvm::Object& element : {front1, front2}) {
      env->CallVoidMethod(call.ref(vector), addElement, call.ref(element));
      ASSERT_FALSE(env->ExceptionCheck());
    }
  }
  const size_t peakBefore = vm.threads().at(0).peakLocalRefs;

  EXPECT_EQ(c.status, Call("eGetAllInterfaceHandles", {vector}));

  EXPECT_EQ(1, lumapi_ctl_count_calls("eGetAllInterfaceHandles"));
  EXPECT_EQ(32, lumapi_ctl_handle_count_given()) << "the count goes in as the array's capacity";
  const std::vector<fakejvm::Object> elements = vector.elements();
  ASSERT_EQ(2 + c.expectedAdded, elements.size());
  EXPECT_EQ(front1, elements[0]);
  EXPECT_EQ(front2, elements[1]);
  for (size_t i = 0; i < c.expectedAdded; ++i) {
    SCOPED_TRACE("handle " + std::to_string(i));
    EXPECT_EQ(kHandleClass, elements[2 + i].className());
    EXPECT_EQ(fakejvm::Value(c.listed[i]), elements[2 + i].get("handle"));
  }
  // Each handle object's local reference goes once it is added: a list of 32 must not hold 32 at once.
  const size_t peak = vm.threads().at(0).peakLocalRefs;
  EXPECT_LT(peak, std::max<size_t>(peakBefore, 2) + 8) << "local references held at once during the call";
}

INSTANTIATE_TEST_SUITE_P(Counts, HandleListTest, ::testing::ValuesIn(kHandleListCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct StatisticsCase {
  const char* name;
  bool serviceStores;
  int status;
  std::vector<int> values;    // what the service stores
  std::vector<int> expected;  // what the setters receive
};

void PrintTo(const StatisticsCase& c, std::ostream* os) { *os << c.name; }

const StatisticsCase kStatisticsCases[] = {
    {"Filled", true, 0, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
    {"Extremes", true, 0, {INT_MIN, INT_MAX, -1, 0, 0x7F00FF00, -2}, {INT_MIN, INT_MAX, -1, 0, 0x7F00FF00, -2}},
    // A failing status still reaches every setter, with what the service stored.
    {"FilledButFailing", true, 35, {10, 20, 30, 40, 50, 60}, {10, 20, 30, 40, 50, 60}},
    // Nothing stored: the setters see zeros, never what happened to be in memory.
    {"NothingStored", false, 0, {}, {0, 0, 0, 0, 0, 0}},
    {"NothingStoredFailing", false, -1, {}, {0, 0, 0, 0, 0, 0}},
};

class StatisticsTest : public NativesTest, public ::testing::WithParamInterface<StatisticsCase> {};

TEST_P(StatisticsTest, CallsTheSixSettersInOrderWhateverTheStatus) {
  const StatisticsCase& c = GetParam();
  if (c.serviceStores) lumapi_ctl_set_statistics(c.values.data(), 1);
  lumapi_ctl_set_status("eGetStatistics", c.status, 1);
  const fakejvm::Object statistics = NewStatistics();
  for (const std::string& setter : StatisticsSetters()) statistics.set(setter, fakejvm::Value(0x5EED));

  EXPECT_EQ(c.status, Call("eGetStatistics", {Handle(-808), statistics}));

  const std::vector<LoggedCall> calls = LoggedCalls();
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ("eGetStatistics", calls[0].operation);
  ASSERT_EQ(2u, calls[0].args.size());
  EXPECT_EQ(-808, calls[0].args[0].value);
  EXPECT_NE(0, calls[0].args[1].value) << "the service is given the address of a record";

  std::vector<std::string> order;
  for (const fakejvm::CallRecord& record : vm.calls()) {
    if (record.self == statistics) order.push_back(record.method);
  }
  EXPECT_EQ(StatisticsSetters(), order) << "each setter once, in the record's order";
  for (size_t i = 0; i < StatisticsSetters().size(); ++i) {
    EXPECT_EQ(fakejvm::Value(c.expected[i]), statistics.get(StatisticsSetters()[i])) << StatisticsSetters()[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Records, StatisticsTest, ::testing::ValuesIn(kStatisticsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A statistics object whose class lacks a setter: the setters before it are called, then the native stops
// with NoSuchMethodError pending, instead of calling through a null method.
TEST_F(NativesTest, StatisticsStopAtAMissingSetterWithTheErrorPending) {
  vm.defineClass("test/PartialStatistics")
      .method("setBytes_sent", "(I)V", fakejvm::setter("sent"))
      .method("setBytes_received", "(I)V", fakejvm::setter("received"));
  const fakejvm::Object partial = vm.newObject("test/PartialStatistics");
  const int32_t values[6] = {11, 12, 13, 14, 15, 16};
  lumapi_ctl_set_statistics(values, 1);

  Call("eGetStatistics", {Handle(1), partial});

  EXPECT_EQ("java/lang/NoSuchMethodError", TakePendingClass());
  EXPECT_EQ(fakejvm::Value(11), partial.get("sent"));
  EXPECT_EQ(fakejvm::Value(12), partial.get("received"));
}

// A setter that throws: the native stops there with the exception pending.
TEST_F(NativesTest, StatisticsStopAtASetterThatThrows) {
  fakejvm::ClassBuilder builder = vm.defineClass("test/ThrowingStatistics");
  for (const std::string& setter : StatisticsSetters()) builder.method(setter, "(I)V", fakejvm::setter(setter));
  builder.method("setPkts_sent", "(I)V", fakejvm::throws("java/lang/IllegalStateException", "full"));
  const fakejvm::Object throwing = vm.newObject("test/ThrowingStatistics");

  Call("eGetStatistics", {Handle(1), throwing});

  EXPECT_EQ("java/lang/IllegalStateException", TakePendingClass());
  EXPECT_TRUE(throwing.has("setBytes_received"));
  EXPECT_FALSE(throwing.has("setPkts_received")) << "no setter after the one that threw";
}

// A handle object that cannot be made: the handles made before it stay added, and OutOfMemoryError
// reaches the caller with no JNI call after it.
TEST_F(NativesTest, HandleListStopsAtAHandleObjectThatCannotBeMade) {
  const std::vector<int> listed = {4, 5, 6};
  lumapi_ctl_set_handle_list(listed.data(), 3, 3);
  const fakejvm::Object vector = NewVector();
  vm.failAllocations(fakejvm::Alloc::Object, 1, 1);

  Call("eGetAllInterfaceHandles", {vector});

  EXPECT_EQ("java/lang/OutOfMemoryError", TakePendingClass());
  ASSERT_EQ(1u, vector.elements().size());
  EXPECT_EQ(fakejvm::Value(4), vector.elements()[0].get("handle"));
}

// A vector class without addElement: nothing is added and NoSuchMethodError reaches the caller.
TEST_F(NativesTest, HandleListIntoAnObjectWithoutAddElementLeavesTheErrorPending) {
  vm.defineClass("test/NotAVector");
  const std::vector<int> listed = {1, 2};
  lumapi_ctl_set_handle_list(listed.data(), 2, 2);

  Call("eGetAllInterfaceHandles", {vm.newObject("test/NotAVector")});

  EXPECT_EQ("java/lang/NoSuchMethodError", TakePendingClass());
}

}  // namespace
}  // namespace natives_test

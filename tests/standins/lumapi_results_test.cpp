// What the stand-in writes through the out-parameters, as the control interface set it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lumapi_control.h"
#include "service_api.h"
#include "wide_text.h"

namespace {

constexpr int kUntouched = -77;

class LumapiResults : public ::testing::Test {
 protected:
  void SetUp() override { lumapi_ctl_reset(); }
  void TearDown() override { lumapi_ctl_reset(); }
};

TEST_F(LumapiResults, ActiveInterfaceHandle) {
  struct Case {
    const char* name;
    bool set;
    int store;
    int status;
    int expected;
  };
  const Case cases[] = {
      {"never set", false, 0, 0, kUntouched},
      {"stored", true, 1, 0, 0x1234},
      {"store 0 leaves the int", true, 0, 0, kUntouched},
      {"stored whatever the status", true, 1, 6, 0x1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lumapi_ctl_reset();
    if (c.set) lumapi_ctl_set_active_handle(0x1234, c.store);
    lumapi_ctl_set_status("eGetActiveInterface", c.status, 1);
    int handle = kUntouched;
    EXPECT_EQ(eGetActiveInterface(&handle), c.status);
    EXPECT_EQ(handle, c.expected);
  }
}

TEST_F(LumapiResults, OpenInterfaceStoresItsHandleOnlyOnSuccess) {
  struct Case {
    const char* name;
    bool set;
    int status;
    int expected;
  };
  const Case cases[] = {
      {"never set", false, 0, kUntouched},
      {"status 0", true, 0, 0x77},
      {"failing status", true, 2, kUntouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lumapi_ctl_reset();
    if (c.set) lumapi_ctl_set_open_interface_handle(0x77);
    lumapi_ctl_set_status("eOpenInterface", c.status, 1);
    int handle = kUntouched;
    EXPECT_EQ(eOpenInterface(nullptr, nullptr, &handle), c.status);
    EXPECT_EQ(handle, c.expected);
  }
}

TEST_F(LumapiResults, HandleListWritesAtMostItsCapacity) {
  struct Case {
    const char* name;
    bool set;
    int listed;    // handles 1000, 1001, ... given to the control interface
    int reported;  // count reported
    int status;
    int expectedWritten;
    int expectedCount;
  };
  const Case cases[] = {
      {"never set: an empty list", false, 0, 0, 0, 0, 0},
      {"three handles", true, 3, 3, 0, 3, 3},
      {"a count that differs from the list", true, 3, 5, 0, 3, 5},
      {"more than 32 listed: 32 written", true, 40, 40, 0, 32, 40},
      {"a negative count", true, 0, -1, 0, 0, -1},
      {"failing status: nothing written", true, 3, 3, 9, 0, HANDLE_LIST_CAPACITY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lumapi_ctl_reset();
    std::vector<int> listed;
    for (int i = 0; i < c.listed; ++i) listed.push_back(1000 + i);
    if (c.set) lumapi_ctl_set_handle_list(listed.data(), c.listed, c.reported);
    lumapi_ctl_set_status("eGetAllInterfaceHandles", c.status, 1);

    // Room behind the 32 the caller owns shows a write beyond them.
    std::vector<int> handles(HANDLE_LIST_CAPACITY + 8, kUntouched);
    int count = HANDLE_LIST_CAPACITY;
    EXPECT_EQ(eGetAllInterfaceHandles(&count, handles.data()), c.status);
    EXPECT_EQ(count, c.expectedCount);
    EXPECT_EQ(lumapi_ctl_handle_count_given(), HANDLE_LIST_CAPACITY);
    for (int i = 0; i < static_cast<int>(handles.size()); ++i) {
      EXPECT_EQ(handles[i], i < c.expectedWritten ? 1000 + i : kUntouched) << "entry " << i;
    }
  }
}

TEST_F(LumapiResults, Statistics) {
  const int32_t values[6] = {11, -22, 33, 44, 0, 0x7fffffff};
  struct Case {
    const char* name;
    bool set;
    int store;
    int status;
    bool written;
  };
  const Case cases[] = {
      {"never set", false, 0, 0, false},
      {"stored", true, 1, 0, true},
      {"stored whatever the status", true, 1, 4, true},
      {"store 0 leaves the record", true, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lumapi_ctl_reset();
    if (c.set) lumapi_ctl_set_statistics(values, c.store);
    lumapi_ctl_set_status("eGetStatistics", c.status, 1);
    StatisticsRecord record = {kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched};
    EXPECT_EQ(eGetStatistics(5, &record), c.status);
    const std::vector<int32_t> got = {record.bytesSent, record.bytesReceived, record.pktsSent,
                                      record.pktsReceived, record.reserved1, record.connectTime};
    const std::vector<int32_t> expected =
        c.written ? std::vector<int32_t>(values, values + 6) : std::vector<int32_t>(6, kUntouched);
    EXPECT_EQ(got, expected);
  }
}

// The units of a names text as the control interface takes them.
std::vector<uint16_t> Units(const char* ascii, size_t length) { return std::vector<uint16_t>(ascii, ascii + length); }

TEST_F(LumapiResults, NamesAreCopiedUpToTheCapacityAndNoFurther) {
  struct Case {
    const char* name;
    std::string text;  // may hold zero units
    int capacity;
    std::string expected;  // the buffer's first 12 units, '#' where untouched
  };
  const Case cases[] = {
      {"text and terminator fit", std::string("AB\0", 3), 10, std::string("AB\0#########", 12)},
      {"zero units inside are copied", std::string("AB\0CD\0", 6), 10, std::string("AB\0CD\0######", 12)},
      {"cut at the capacity", std::string("ABCDEF\0", 7), 4, "ABCD########"},
      {"capacity 0 writes nothing", std::string("AB\0", 3), 0, "############"},
      {"negative capacity writes nothing", std::string("AB\0", 3), -3, "############"},
      {"an empty text writes nothing", std::string(), 10, "############"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lumapi_ctl_reset();
    const std::vector<uint16_t> units = Units(c.text.data(), c.text.size());
    lumapi_ctl_set_names(1, units.data(), static_cast<int>(units.size()));
    std::vector<WCHAR> buffer(12, '#');
    EXPECT_EQ(eGetConnectionNames(buffer.data(), c.capacity), 0);
    EXPECT_EQ(Narrow(buffer.data(), buffer.size()), c.expected);
  }
}

TEST_F(LumapiResults, NamesUnsetLeaveTheBuffer) {
  std::vector<WCHAR> buffer(4, '#');
  const std::vector<WCHAR> first = Wide("x");
  EXPECT_EQ(eGetConnectionNames(buffer.data(), 4), 0);
  EXPECT_EQ(eGetInterfaceNames(first.data(), buffer.data(), 4), 0);
  EXPECT_EQ(Narrow(buffer.data(), buffer.size()), "####");
}

TEST_F(LumapiResults, TheCallAfterA35GetsTheSecondRequestsText) {
  const std::vector<uint16_t> first = Units("first\0", 6);
  const std::vector<uint16_t> second = Units("second\0", 7);
  lumapi_ctl_set_names(1, first.data(), static_cast<int>(first.size()));
  lumapi_ctl_set_names(2, second.data(), static_cast<int>(second.size()));
  const std::vector<WCHAR> adapter = Wide("adapter");

  struct Step {
    int status;
    const char* expected;
  };
  using NamesCall = int (*)(WCHAR*, int, const WCHAR*);
  const NamesCall connectionNames = [](WCHAR* buffer, int capacity, const WCHAR*) {
    return eGetConnectionNames(buffer, capacity);
  };
  const NamesCall interfaceNames = [](WCHAR* buffer, int capacity, const WCHAR* text) {
    return eGetInterfaceNames(text, buffer, capacity);
  };
  const std::vector<Step> steps = {
      {0, "first"}, {35, "first"}, {0, "second"}, {0, "first"}, {35, "first"}, {35, "second"}, {2, "second"},
      {0, "first"},
  };
  for (const auto& call : {connectionNames, interfaceNames}) {
    const char* operation = call == connectionNames ? "eGetConnectionNames" : "eGetInterfaceNames";
    SCOPED_TRACE(operation);
    for (const Step& step : steps) lumapi_ctl_push_status(operation, step.status, 1);
    for (size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE(i);
      std::vector<WCHAR> buffer(16, '#');
      EXPECT_EQ(call(buffer.data(), 16, adapter.data()), steps[i].status);
      EXPECT_EQ(Narrow(buffer.data(), lstrlenW(buffer.data())), steps[i].expected);
    }
  }
}

}  // namespace

// The stand-in's event records: copies of the bytes given, posted to the event window and counted when
// they come back through eFreeEventMemory.
#include <gtest/gtest.h>

#include <string.h>

#include <thread>
#include <vector>

#include "lumapi_control.h"
#include "service_api.h"
#include "test_window.h"

namespace {

// The event window lives on the test's own thread: what the stand-in posts waits in this thread's queue.
class LumapiLedger : public ::testing::Test {
 protected:
  void SetUp() override {
    lumapi_ctl_reset();
    ASSERT_NE(window_.handle(), nullptr);
    int value = OPEN_API_VALUE;
    eOpenApi(window_.handle(), &value);
  }
  void TearDown() override {
    eCloseApi();
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    lumapi_ctl_reset();
  }

  // The record of the next EVENT_MESSAGE in the queue; null when there is none.
  void* TakeRecord() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == EVENT_MESSAGE) return reinterpret_cast<void*>(message.lParam);
    }
    return nullptr;
  }

  int Post(const std::vector<unsigned char>& bytes) { return lumapi_ctl_post_event(1, bytes.data(), bytes.size()); }

  TestWindow window_;
};

const std::vector<unsigned char> kBytes = {1, 2, 3, 4, 5, 6, 7, 8};

TEST_F(LumapiLedger, CountsHowOftenEachRecordCameBack) {
  struct Case {
    const char* name;
    int handBacks;
    lumapi_ledger expected;  // posted, freed_once, never_freed, freed_more, unknown_frees
  };
  const Case cases[] = {
      {"never", 0, {1, 0, 1, 0, 0}},
      {"once", 1, {1, 1, 0, 0, 0}},
      {"twice", 2, {1, 0, 0, 1, 0}},
      {"three times", 3, {1, 0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lumapi_ctl_reset();
    const int id = Post(kBytes);
    ASSERT_GT(id, 0);
    void* record = TakeRecord();
    ASSERT_EQ(record, lumapi_ctl_record_address(id));
    for (int i = 0; i < c.handBacks; ++i) eFreeEventMemory(record);
    lumapi_ledger ledger;
    lumapi_ctl_ledger(&ledger);
    EXPECT_EQ(ledger.posted, c.expected.posted);
    EXPECT_EQ(ledger.freed_once, c.expected.freed_once);
    EXPECT_EQ(ledger.never_freed, c.expected.never_freed);
    EXPECT_EQ(ledger.freed_more, c.expected.freed_more);
    EXPECT_EQ(ledger.unknown_frees, c.expected.unknown_frees);
    EXPECT_EQ(lumapi_ctl_freed_count(id), c.handBacks);
    EXPECT_EQ(memcmp(record, kBytes.data(), kBytes.size()), 0) << "a handed-back record stays readable";
  }
}

TEST_F(LumapiLedger, AddressesThatAreNoRecordCountAsUnknownFrees) {
  const int id = Post(kBytes);
  ASSERT_GT(id, 0);
  unsigned char* record = static_cast<unsigned char*>(TakeRecord());
  ASSERT_NE(record, nullptr);
  unsigned char foreign[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  eFreeEventMemory(nullptr);
  eFreeEventMemory(foreign);
  eFreeEventMemory(record + 1);  // inside a record but not its start
  lumapi_ledger ledger;
  lumapi_ctl_ledger(&ledger);
  EXPECT_EQ(ledger.unknown_frees, 3);
  EXPECT_EQ(ledger.never_freed, 1);
  EXPECT_EQ(lumapi_ctl_freed_count(id), 0);
  EXPECT_EQ(foreign[0], 9);
  EXPECT_EQ(lumapi_ctl_damaged_records(), 0);
}

// Enough records for the ledger's index to grow many times over, handed back out of order: each is
// found as itself, and addresses next to records stay unknown.
TEST_F(LumapiLedger, ManyOutstandingRecordsAreEachFoundAtTheirHandBack) {
  constexpr int kRecords = 5000;
  std::vector<int> ids;
  std::vector<void*> addresses;
  for (int i = 0; i < kRecords; ++i) {
    ids.push_back(Post(kBytes));
    ASSERT_GT(ids.back(), 0);
    addresses.push_back(TakeRecord());
    ASSERT_NE(addresses.back(), nullptr);
  }
  for (int i = 0; i < kRecords; ++i) {
    const int at = (i * 2029) % kRecords;  // 2029 is prime to 5000: every record once, scattered
    eFreeEventMemory(addresses[static_cast<size_t>(at)]);
    eFreeEventMemory(static_cast<unsigned char*>(addresses[static_cast<size_t>(at)]) + 4);
  }
  eFreeEventMemory(addresses[0]);
  lumapi_ledger ledger;
  lumapi_ctl_ledger(&ledger);
  EXPECT_EQ(ledger.posted, kRecords);
  EXPECT_EQ(ledger.freed_once, kRecords - 1);
  EXPECT_EQ(ledger.freed_more, 1);
  EXPECT_EQ(ledger.unknown_frees, kRecords);
  EXPECT_EQ(lumapi_ctl_freed_count(ids[0]), 2);
  EXPECT_EQ(lumapi_ctl_freed_count(ids[kRecords - 1]), 1);
}

TEST_F(LumapiLedger, RecordsAreCopiesWithGuardedEnds) {
  std::vector<unsigned char> bytes = kBytes;
  const int first = Post(bytes);
  const int second = Post(bytes);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  EXPECT_NE(first, second);
  bytes[0] = 0xEE;  // the record was copied at the post
  unsigned char* record = static_cast<unsigned char*>(TakeRecord());
  ASSERT_EQ(record, lumapi_ctl_record_address(first));
  EXPECT_EQ(memcmp(record, kBytes.data(), kBytes.size()), 0);
  EXPECT_NE(lumapi_ctl_record_address(first), lumapi_ctl_record_address(second));
  EXPECT_EQ(lumapi_ctl_damaged_records(), 0);
  record[kBytes.size() - 1] = 0;  // inside the record: no damage
  EXPECT_EQ(lumapi_ctl_damaged_records(), 0);
  record[kBytes.size()] = 0;  // the first byte behind it: damage
  EXPECT_EQ(lumapi_ctl_damaged_records(), 1);
}

TEST_F(LumapiLedger, AnEmptyRecordIsPostedToo) {
  const int id = lumapi_ctl_post_event(3, nullptr, 0);
  ASSERT_GT(id, 0);
  EXPECT_EQ(TakeRecord(), lumapi_ctl_record_address(id));
}

TEST_F(LumapiLedger, UnknownIdsHaveNoRecord) {
  for (int id : {0, -1, 1, 99}) {
    EXPECT_EQ(lumapi_ctl_freed_count(id), -1) << id;
    EXPECT_EQ(lumapi_ctl_record_address(id), nullptr) << id;
  }
}

TEST_F(LumapiLedger, ResetReleasesEveryRecord) {
  const int id = Post(kBytes);
  ASSERT_GT(id, 0);
  eFreeEventMemory(TakeRecord());
  eFreeEventMemory(nullptr);
  lumapi_ctl_reset();
  lumapi_ledger ledger;
  lumapi_ctl_ledger(&ledger);
  EXPECT_EQ(ledger.posted + ledger.freed_once + ledger.never_freed + ledger.freed_more + ledger.unknown_frees, 0);
  EXPECT_EQ(lumapi_ctl_record_address(id), nullptr);
  EXPECT_EQ(lumapi_ctl_event_window(), window_.handle()) << "reset keeps the session";
}

TEST_F(LumapiLedger, WithoutAnEventWindowNothingIsPosted) {
  eCloseApi();
  EXPECT_EQ(lumapi_ctl_event_window(), nullptr);
  EXPECT_EQ(Post(kBytes), 0);
  EXPECT_EQ(lumapi_ctl_post_message(WM_USER, 1, 2), 0);
  EXPECT_EQ(TakeRecord(), nullptr);
  lumapi_ledger ledger;
  lumapi_ctl_ledger(&ledger);
  EXPECT_EQ(ledger.posted, 0);
  EXPECT_EQ(ledger.never_freed, 0);
  EXPECT_EQ(lumapi_ctl_wait_all_freed(0), 1);
}

TEST_F(LumapiLedger, AFailedPostIsNotOutstanding) {
  // A window that no longer exists: the post fails and the record is withdrawn.
  HWND gone = nullptr;
  {
    TestWindow closed;
    gone = closed.handle();
  }
  int value = OPEN_API_VALUE;
  eOpenApi(gone, &value);
  EXPECT_EQ(Post(kBytes), 0);
  lumapi_ledger ledger;
  lumapi_ctl_ledger(&ledger);
  EXPECT_EQ(ledger.posted, 0);
  EXPECT_EQ(ledger.never_freed, 0);
  EXPECT_EQ(lumapi_ctl_wait_all_freed(0), 1);
}

TEST_F(LumapiLedger, WaitAllFreedSeesHandBacksFromAnotherThread) {
  std::vector<void*> records;
  for (int i = 0; i < 3; ++i) {
    ASSERT_GT(Post(kBytes), 0);
    records.push_back(TakeRecord());
    ASSERT_NE(records.back(), nullptr);
  }
  EXPECT_EQ(lumapi_ctl_wait_all_freed(0), 0);
  std::thread freeing([&records] {
    for (void* record : records) eFreeEventMemory(record);
  });
  EXPECT_EQ(lumapi_ctl_wait_all_freed(30000), 1);
  freeing.join();
}

TEST_F(LumapiLedger, WaitAllFreedGivesUpWhileOneIsOutstanding) {
  ASSERT_GT(Post(kBytes), 0);
  ASSERT_GT(Post(kBytes), 0);
  eFreeEventMemory(TakeRecord());
  EXPECT_EQ(lumapi_ctl_wait_all_freed(20), 0);
}

}  // namespace

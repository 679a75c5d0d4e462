// Events through the host: each record the stand-in posts in the host reaches the window the bridge gave
// eOpenApi, with its wParam, holding exactly the bytes the bridge reads, in order; every record is
// handed back once on both sides (the stand-in's ledger in the host, the proxy's own counts), those
// still queued at close included.
#include "event_receiver.h"
#include "record_bytes.h"
#include "service_host_fixture.h"

namespace {

using namespace servicehost_test;
using bridge_test::RecordBytes;

class ProxyEvents : public ServiceHostTest {
 protected:
  void Open() {
    int value = OPEN_API_VALUE;
    ASSERT_EQ(0, eOpenApi(receiver.window(), &value));
  }
  void ExpectServiceLedgerClean(int posted) {
    ASSERT_EQ(1, remote_standin::WaitAllFreed(kGenerousMs));
    remote_standin::Ledger ledger;
    ASSERT_TRUE(remote_standin::GetLedger(&ledger));
    EXPECT_EQ(posted, ledger.posted);
    EXPECT_EQ(posted, ledger.freedOnce);
    EXPECT_EQ(0, ledger.neverFreed);
    EXPECT_EQ(0, ledger.freedMore);
    EXPECT_EQ(0, ledger.unknownFrees);
    EXPECT_EQ(0, remote_standin::DamagedRecords());
  }

  EventReceiver receiver;
};

std::vector<RecordBytes> VariedRecords() {
  const std::u16string full(127, u'n');
  RecordBytes adapters(301);
  adapters.U32(24, 2).U32(28, 9).Text(32, u"eth0").Text(32 + 256, full);
  return {
      RecordBytes(279).Param(1, 42),
      RecordBytes(272).Params(1, 2, 3, 4).Text(24, u"user \u00e9\U0001F600"),
      RecordBytes(257).TextLength(3).Text(24, u"abc"),
      RecordBytes(257).TextLength(0),
      RecordBytes(262).Param(1, 5).U32(28, 0x0100007F).Room(56).Text(56, u"FieldNet"),
      RecordBytes(274).U32(24, 1).U32(28, 2).U32(32, 3),
      RecordBytes(277).U32(24, 1).U32(36, 1),
      adapters,
      RecordBytes(302).Bytes(40, std::vector<uint8_t>(128, 0xA5)).U8(24, 255),
      RecordBytes(303).Bytes(46, std::vector<uint8_t>(128, 0x5A)).U32(36, 0xFFFFFFFFu),
      RecordBytes(999).Params(7, 7, 7, 7),  // a type without a case: its header only
      RecordBytes(295),
  };
}

TEST_F(ProxyEvents, RecordsArriveInOrderWithTheBytesTheBridgeReads) {
  Open();
  const std::vector<RecordBytes> records = VariedRecords();
  std::vector<size_t> lengths;
  for (const RecordBytes& r : records) {
    size_t span = r.bytes().size();
    if (r.type() == 999) span = 24;
    if (r.type() == 301) span = 32 + 256 + 254;  // the full last slot's terminator is not read
    lengths.push_back(span);
  }
  receiver.ExpectLengths(lengths);
  for (size_t i = 0; i < records.size(); ++i) {
    std::vector<uint8_t> bytes = records[i].bytes();
    if (records[i].type() == 999) bytes.resize(64, 0xCC);  // bytes past the header are not the bridge's
    ASSERT_GT(remote_standin::PostEvent(1000 + i, bytes), 0);
  }
  ASSERT_TRUE(receiver.WaitForCount(records.size(), kGenerousMs));
  const std::vector<ReceivedEvent> got = receiver.Received();
  ASSERT_EQ(records.size(), got.size());
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(1000 + i, got[i].wparam);
    const std::vector<uint8_t>& sent = records[i].bytes();
    EXPECT_EQ(std::vector<uint8_t>(sent.begin(), sent.begin() + lengths[i]), got[i].bytes);
  }
  EXPECT_EQ(0, eCloseApi());
  ExpectServiceLedgerClean(static_cast<int>(records.size()));
  lumapihost_record_counts counts{};
  lumapihost_records(&counts);
  EXPECT_EQ(recordsBefore_.copied + static_cast<int>(records.size()), counts.copied);
}

TEST_F(ProxyEvents, RecordsQueuedAtCloseAreHandedBackOnceOnBothSides) {
  Open();
  constexpr int kRecords = 300;
  receiver.ExpectLengths(std::vector<size_t>(kRecords, 24));
  receiver.Hold(true);  // the bridge's event thread is busy: the records queue up in its window
  for (int i = 0; i < kRecords; ++i) ASSERT_GT(remote_standin::PostEvent(7, RecordBytes(279).Param(1, i).bytes()), 0);
  // eCloseApi returns after the host sent every record the service posted before it.
  EXPECT_EQ(0, eCloseApi());
  ExpectServiceLedgerClean(kRecords);
  receiver.Hold(false);
  ASSERT_TRUE(receiver.WaitForCount(kRecords, kGenerousMs));
  const std::vector<ReceivedEvent> got = receiver.Received();
  for (int i = 0; i < kRecords; ++i) {
    ASSERT_EQ(24u, got[static_cast<size_t>(i)].bytes.size());
    EXPECT_EQ(i, got[static_cast<size_t>(i)].bytes[4] | got[static_cast<size_t>(i)].bytes[5] << 8);
  }
}

// A bridge that hands nothing back holds at most 16 MiB of the proxy's copies: of records of 64 KiB
// (the longest the host sends), 256 are copied and posted and the rest are dropped and counted; each
// record is still handed back once in the host, and once the bridge hands the copies back, records are
// copied again.
TEST_F(ProxyEvents, CopiesOutstandingAreBoundedAndWhatIsPastTheBoundIsCountedAsDropped) {
  Open();
  const std::vector<uint8_t> longest = RecordBytes(272).Text(24, std::u16string(32755, u'x')).bytes();
  ASSERT_EQ(size_t{1} << 16, longest.size());
  constexpr int kFit = 256, kPast = 5;
  receiver.ExpectLengths(std::vector<size_t>(kFit + 1, longest.size()));
  receiver.Hold(true);
  for (int i = 0; i < kFit + kPast; ++i) ASSERT_GT(remote_standin::PostEvent(3, longest), 0);
  lumapihost_record_counts counts{};
  ASSERT_TRUE(WaitUntil([&] {
    lumapihost_records(&counts);
    return counts.copied + counts.dropped - recordsBefore_.copied - recordsBefore_.dropped == kFit + kPast;
  })) << "copied " << counts.copied << ", dropped " << counts.dropped;
  EXPECT_EQ(recordsBefore_.copied + kFit, counts.copied);
  EXPECT_EQ(recordsBefore_.dropped + kPast, counts.dropped);
  EXPECT_EQ(recordsBefore_.not_copied + kPast, counts.not_copied);
  EXPECT_EQ(kFit, counts.outstanding - recordsBefore_.outstanding);
  receiver.Hold(false);
  ASSERT_TRUE(receiver.WaitForCount(kFit, kGenerousMs));
  ASSERT_TRUE(WaitUntil([&] {
    lumapihost_records(&counts);
    return counts.outstanding == recordsBefore_.outstanding;
  }));
  ASSERT_GT(remote_standin::PostEvent(4, longest), 0);
  ASSERT_TRUE(receiver.WaitForCount(kFit + 1, kGenerousMs));
  lumapihost_records(&counts);
  EXPECT_EQ(recordsBefore_.copied + kFit + 1, counts.copied);
  EXPECT_EQ(recordsBefore_.dropped + kPast, counts.dropped);
  EXPECT_EQ(0, eCloseApi());
  ExpectServiceLedgerClean(kFit + kPast + 1);
}

TEST_F(ProxyEvents, RecordsAfterCloseAreNotPostedButFreedByTheProxy) {
  // No session: the stand-in has no window to post to, so nothing reaches the proxy; the proxy's counts
  // stay as they were (checked by the fixture) and the service's ledger shows no record posted.
  EXPECT_EQ(0, remote_standin::PostEvent(7, RecordBytes(279).bytes()));
  remote_standin::Ledger ledger;
  ASSERT_TRUE(remote_standin::GetLedger(&ledger));
  EXPECT_EQ(0, ledger.posted);
}

}  // namespace

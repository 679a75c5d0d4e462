// The course of a simulated session over time: one seed gives one course, the built-in model's
// notifications agree with each other and with the answers, and the scenario's timeline starts where it
// says.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "service_timeline.h"

namespace {

enum Code : uint32_t {
  kBatteryMode = 259,
  kBatteryStrength = 260,
  kHardwareEvent = 271,
  kNetworkMessage = 275,
  kCongested = 278,
  kInRange = 279,
  kNoLongerCongested = 280,
  kOutOfRange = 281,
  kPacketReceived = 285,
  kPacketTransmitted = 286,
  kReceiveFailed = 287,
  kTransmitFailed = 288,
  kSignalQuality = 296,
  kSignalStrength = 297,
  kNetworkAdapters = 301,
};

constexpr int64_t kTenMinutes = 10 * 60 * 1000;

std::vector<std::vector<uint8_t>> Course(uint64_t seed, int64_t untilMs) {
  ServiceTimeline timeline(seed, Builtin());
  LogOnAndOpen(timeline, 0);
  timeline.Until(untilMs);
  std::vector<std::vector<uint8_t>> records;
  for (const TimedRecord& taken : timeline.all()) records.push_back(taken.record.bytes());
  return records;
}

TEST(ServiceCourse, OneSeedGivesOneCourseAndAnotherSeedAnother) {
  const auto first = Course(42, 60000);
  EXPECT_GT(first.size(), 200u) << "a minute of the built-in model tells a lot";
  EXPECT_EQ(first, Course(42, 60000));
  EXPECT_NE(first, Course(43, 60000));
}

TEST(ServiceCourse, TheBuiltInModelTellsOfTheActiveInterfaceOnly) {
  ServiceTimeline quiet(1, Builtin());
  const std::vector<TimedRecord> before = quiet.Until(60000);
  ASSERT_EQ(1u, before.size()) << "with no interface open, only the adapters are announced";
  EXPECT_EQ(kNetworkAdapters, before[0].record.Type());

  const int32_t handle = LogOnAndOpen(quiet, 60000);
  for (const TimedRecord& taken : quiet.Until(120000)) {
    if (taken.record.Type() == 272 || taken.record.Type() == 283) continue;  // the answers of the logon
    EXPECT_EQ(handle, taken.record.Param(1)) << "event " << taken.record.Type() << " at " << taken.atMs;
    EXPECT_EQ(0, (taken.atMs - 60000) % 500) << "steps come every 500 ms after the start";
  }
}

// Over ten minutes each seed's course must make sense: range and congestion notifications alternate, no
// packet moves while out of range, the battery drains a percent at a time until it charges, and the
// signal reported agrees with the range.
TEST(ServiceCourse, NotificationsAgreeWithEachOther) {
  std::map<uint32_t, int> seen;
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ServiceTimeline timeline(seed, Builtin());
    LogOnAndOpen(timeline, 0);
    bool inRange = true;
    bool congested = false;
    bool charging = false;
    int battery = 87;
    int signal = 74;
    for (const TimedRecord& taken : timeline.Until(kTenMinutes)) {
      const RecordView& r = taken.record;
      ++seen[r.Type()];
      switch (r.Type()) {
        case kOutOfRange:
          EXPECT_TRUE(inRange) << "out of range twice, at " << taken.atMs;
          inRange = false;
          break;
        case kInRange:
          EXPECT_FALSE(inRange) << "in range twice, at " << taken.atMs;
          inRange = true;
          break;
        case kCongested:
          EXPECT_FALSE(congested) << taken.atMs;
          congested = true;
          break;
        case kNoLongerCongested:
          EXPECT_TRUE(congested) << taken.atMs;
          congested = false;
          break;
        case kSignalStrength:
          signal = r.Param(3);
          EXPECT_GE(signal, 0);
          EXPECT_LE(signal, 100);
          EXPECT_EQ(-113 + signal * 63 / 100, r.Param(4)) << "dBm follow the percentage";
          if (inRange) {
            EXPECT_GE(signal, 8) << taken.atMs;
          } else {
            EXPECT_LT(signal, 15) << taken.atMs;
          }
          break;
        case kPacketReceived:
        case kPacketTransmitted:
        case kReceiveFailed:
        case kTransmitFailed:
          EXPECT_TRUE(inRange) << "a packet while out of range, at " << taken.atMs;
          break;
        case kBatteryStrength:
          if (charging) {
            EXPECT_GT(r.Param(3), battery) << taken.atMs;
          } else {
            EXPECT_EQ(battery - 1, r.Param(3)) << taken.atMs;
          }
          battery = r.Param(3);
          break;
        case kBatteryMode:
          charging = r.Param(3) == 2;
          break;
        default:
          break;
      }
    }
  }
  // The model is meant to show all of these within minutes; a change that silences one shows here.
  for (uint32_t code : {kOutOfRange, kInRange, kCongested, kNoLongerCongested, kPacketReceived, kPacketTransmitted,
                        kReceiveFailed, kTransmitFailed, kSignalQuality, kBatteryStrength, kNetworkMessage}) {
    EXPECT_GT(seen[code], 0) << "no event " << code << " in fifty minutes";
  }
}

TEST(ServiceCourse, TheBatteryRunsDownThenChargesAndTellsOfIt) {
  ServiceTimeline timeline(9, ScenarioOf("builtin on\nat 0 BatteryStrength percent=16\n"));
  LogOnAndOpen(timeline, 0);
  std::vector<uint32_t> hardware;
  std::vector<int> modes;
  for (const TimedRecord& taken : timeline.Until(10 * 60 * 1000)) {
    if (modes.size() == 2) break;  // one round: down, charged, back to normal
    if (taken.record.Type() == kHardwareEvent) hardware.push_back(static_cast<uint32_t>(taken.record.Param(3)));
    if (taken.record.Type() == kBatteryMode) modes.push_back(taken.record.Param(3));
  }
  EXPECT_EQ((std::vector<uint32_t>{1, 2}), hardware) << "battery low, then external power";
  EXPECT_EQ((std::vector<int>{2, 0}), modes) << "charging, then back to the interface's mode";
}

TEST(ServiceCourse, StatisticsCountThePacketsThatWereTold) {
  ServiceTimeline timeline(5, Builtin());
  const int32_t handle = LogOnAndOpen(timeline, 0);
  int64_t sent = 0, received = 0, packetsSent = 0, packetsReceived = 0;
  for (const TimedRecord& taken : timeline.Until(60000)) {
    if (taken.record.Type() == kPacketTransmitted) {
      sent += taken.record.Param(3);
      ++packetsSent;
    }
    if (taken.record.Type() == kPacketReceived) {
      received += taken.record.Param(3);
      ++packetsReceived;
    }
  }
  const lumapi_sim::Outcome outcome = timeline.At(60000, Req("eGetStatistics", {handle}));
  ASSERT_TRUE(outcome.statistics.has_value());
  const std::array<int32_t, 6>& values = *outcome.statistics;
  EXPECT_EQ(sent, values[0]);
  EXPECT_EQ(received, values[1]);
  EXPECT_EQ(packetsSent, values[2]);
  EXPECT_EQ(packetsReceived, values[3]);
  EXPECT_GT(packetsReceived, 0);

  timeline.At(60000, Req("eResetStatistics", {handle}));
  const lumapi_sim::Outcome reset = timeline.At(60000, Req("eGetStatistics", {handle}));
  EXPECT_EQ(0, (*reset.statistics)[0]);
  EXPECT_EQ(0, (*reset.statistics)[3]);
}

TEST(ServiceCourse, TheTimelineCountsFromTheMomentItsScenarioNames) {
  struct Case {
    const char* start;
    int64_t firstMs;  // the scenario's "at 0" event
  };
  // Opened at 0, logged on at 300, interface opened at 700; answers come 20 ms after their request.
  const Case cases[] = {{"open", 0}, {"logon", 320}, {"interface", 720}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    ServiceTimeline timeline(1, ScenarioOf(std::string("start ") + c.start +
                                           "\nat 0 NetworkMessage text=first\nat +100 NetworkMessage text=second\n"));
    timeline.At(300, Req("eLogon", {}, {u"dispatcher", std::nullopt, std::nullopt, std::nullopt}));
    timeline.At(700, Req("eOpenInterface", {}, {std::nullopt, std::nullopt}));
    timeline.Until(5000);
    std::vector<int64_t> times;
    for (const TimedRecord& taken : timeline.all()) {
      if (taken.record.Type() == kNetworkMessage) times.push_back(taken.atMs);
    }
    EXPECT_EQ((std::vector<int64_t>{c.firstMs, c.firstMs + 100}), times);
  }
}

TEST(ServiceCourse, AFailedRequestStartsNoTimeline) {
  ServiceTimeline timeline(1, ScenarioOf("start interface\nat 0 NetworkMessage text=x\n"));
  timeline.At(0, Req("eOpenInterface", {}, {std::nullopt, std::nullopt}));  // not logged on: refused
  timeline.At(10, Req("eLogon", {}, {u"u", std::nullopt, std::nullopt, std::nullopt}));
  timeline.Until(5000);
  for (const TimedRecord& taken : timeline.all()) EXPECT_NE(kNetworkMessage, taken.record.Type());
}

TEST(ServiceCourse, AtOneTimeTheScenarioComesBeforeTheModelsStep) {
  ServiceTimeline timeline(1, ScenarioOf("builtin on\ntick 100\nat 100 NetworkMessage text=x\n"));
  timeline.Until(100);
  const std::vector<TimedRecord>& all = timeline.all();
  ASSERT_GE(all.size(), 1u);
  EXPECT_EQ(kNetworkMessage, all.back().record.Type()) << "no interface is open, so the step tells nothing";
  ServiceTimeline open(1, ScenarioOf("builtin on\ntick 100\nstart interface\nat 100 NetworkMessage text=x\n"));
  LogOnAndOpen(open, 0);
  const std::vector<TimedRecord> at120 = open.Until(120);
  std::vector<uint32_t> codes;
  for (const TimedRecord& taken : at120) {
    if (taken.atMs == 120) codes.push_back(taken.record.Type());
  }
  ASSERT_GE(codes.size(), 2u);
  EXPECT_EQ(kNetworkMessage, codes[0]);
  EXPECT_EQ(kSignalStrength, codes[1]);
}

TEST(ServiceCourse, AfterAShutdownNothingMoreIsTold) {
  ServiceTimeline timeline(1, ScenarioOf("builtin on\nat 5000 NetworkMessage text=late\n"));
  LogOnAndOpen(timeline, 0);
  timeline.At(1000, Req("eShutdown"));
  const std::vector<TimedRecord> after = timeline.Until(60000);
  ASSERT_EQ(1u, after.size());
  EXPECT_EQ(295u, after[0].record.Type());
}

}  // namespace

// A recording of a working day: ten hours of the built-in model's traffic, as the demo's session hears
// it, written as a recording file at test time and replayed from that file on the test's own clock.
// Every record must come back byte for byte at its time: the count and a digest of the whole day, and
// the first difference if there is one.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "event_layouts.h"
#include "scenario.h"
#include "service_timeline.h"

namespace {

using lumapi_sim::FieldKind;

constexpr int64_t kTenHours = 10LL * 3600 * 1000;

void Quoted(const std::u16string& text, std::string* line) {
  *line += '"';
  for (char16_t unit : text) {
    char escaped[8];
    if (unit == u'"' || unit == u'\\') {
      *line += '\\';
      *line += static_cast<char>(unit);
    } else if (unit >= 0x20 && unit < 0x7F) {
      *line += static_cast<char>(unit);
    } else {
      snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(unit));
      *line += escaped;
    }
  }
  *line += '"';
}

// One `at` line that gives every value of the record: the layout's fields, then the header values that
// no field of the layout names.
std::string LineOf(int64_t atMs, const RecordView& record) {
  const lumapi_sim::EventLayout* layout = lumapi_sim::FindLayout(record.Type());
  EXPECT_NE(nullptr, layout) << "the model posts only events of the catalogue: " << record.Type();
  if (layout == nullptr) return "";
  std::string line = "at " + std::to_string(atMs) + " " + layout->name;
  std::vector<uint32_t> named;
  bool text24 = false;
  for (const lumapi_sim::RecordField& field : layout->fields) {
    named.push_back(field.offset);
    line += std::string(" ") + field.name + "=";
    switch (field.kind) {
      case FieldKind::Int32:
      case FieldKind::Handle:
      case FieldKind::Flag:
        line += std::to_string(static_cast<int32_t>(record.U32(field.offset)));
        break;
      case FieldKind::Byte:
        line += std::to_string(record.U8(field.offset));
        break;
      case FieldKind::Word:
        line += std::to_string(record.U16(field.offset));
        break;
      case FieldKind::Ipv4:
        line += record.Address(field.offset);
        break;
      case FieldKind::Text:
        text24 = text24 || field.offset == lumapi_sim::OFFSET_PAYLOAD;
        Quoted(record.Text(field.offset), &line);
        break;
      case FieldKind::Names: {
        std::u16string joined;
        const uint32_t count = record.U32(24);
        for (uint32_t i = 0; i < count; ++i) {
          joined += (i == 0 ? u"" : u"|") + record.Text(field.offset + 2 * lumapi_sim::ADAPTER_SLOT_UNITS * i);
        }
        Quoted(joined, &line);
        break;
      }
      case FieldKind::Data: {
        static const char digits[] = "0123456789abcdef";
        line += "hex:";
        for (uint32_t i = 0; i < lumapi_sim::DATA_BYTES; ++i) {
          line += digits[record.U8(field.offset + i) >> 4];
          line += digits[record.U8(field.offset + i) & 15];
        }
        break;
      }
      case FieldKind::Payload:
        ADD_FAILURE() << "no event of the catalogue has a raw payload";
        break;
    }
  }
  for (int param = 1; param <= 4; ++param) {
    const uint32_t offset = 4u * static_cast<uint32_t>(param);
    bool covered = false;
    for (uint32_t at : named) covered = covered || at == offset;
    if (!covered) line += " param" + std::to_string(param) + "=" + std::to_string(record.Param(param));
  }
  if (text24) line += " textlength=" + std::to_string(record.TextLength());
  return line + "\n";
}

// FNV-1a over each record's time and bytes.
uint64_t Digest(const std::vector<TimedRecord>& records) {
  uint64_t hash = 14695981039346656037ULL;
  const auto add = [&](uint8_t byte) { hash = (hash ^ byte) * 1099511628211ULL; };
  for (const TimedRecord& taken : records) {
    for (int shift = 0; shift < 64; shift += 8) add(static_cast<uint8_t>(static_cast<uint64_t>(taken.atMs) >> shift));
    for (uint8_t byte : taken.record.bytes()) add(byte);
  }
  return hash;
}

TEST(DayRecording, TenHoursOfTheDemosTrafficReplayCompletelyAndFaithfully) {
  // The day in the field: the demo's session on the built-in model, logged on with an interface open,
  // asking what the demo asks: once at the start, then every second.
  ServiceTimeline field(42, Builtin());
  const int64_t handle = LogOnAndOpen(field, 0);
  field.At(0, Req("eSetActiveInterface", {handle}));
  field.At(0, Req("eGetConnectionInfo"));
  field.At(0, Req("eGetNetworkCapabilities", {handle}));
  for (int64_t ms = 0; ms < kTenHours; ms += 1000) {
    for (const char* request : {"eGetSignalStrength", "eGetSignalQuality", "eGetBatteryStrength", "eGetNetworkStatus"}) {
      field.At(ms, Req(request, {handle}));
    }
  }
  field.Until(kTenHours);
  const std::vector<TimedRecord>& heard = field.all();

  const std::string path = testing::TempDir() + "lumapij-day.scenario";
  FILE* file = fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, file);
  const std::string header = "# ten hours of the built-in model\nrecorded on\nanswers off\nbuiltin off\nstart open\n";
  fwrite(header.data(), 1, header.size(), file);
  size_t bytes = header.size();
  for (const TimedRecord& taken : heard) {
    const std::string line = LineOf(taken.atMs, taken.record);
    fwrite(line.data(), 1, line.size(), file);
    bytes += line.size();
  }
  ASSERT_EQ(0, fclose(file));
  printf("ten hours of the demo's traffic: %zu events, %zu bytes\n", heard.size(), bytes);
  // Past every bound a whole file had: 1 MiB, 100000 events; and ten hours long.
  ASSERT_GT(bytes, size_t{4} << 20);
  ASSERT_GT(heard.size(), 100000u);
  ASSERT_GT(heard.back().atMs, kTenHours - 1000);

  lumapi_sim::ScenarioError error;
  std::optional<lumapi_sim::Scenario> parsed = lumapi_sim::ParseScenarioFile(path, &error);
  ASSERT_TRUE(parsed.has_value()) << error.line << ": " << error.message;
  ASSERT_NE(nullptr, parsed->streamed) << "a day's recording is read as it replays, not held";
  ServiceTimeline replay(7, std::make_shared<const lumapi_sim::Scenario>(std::move(*parsed)));
  replay.Until(kTenHours);
  const std::vector<TimedRecord>& replayed = replay.all();

  EXPECT_EQ(heard.size(), replayed.size());
  EXPECT_EQ(Digest(heard), Digest(replayed));
  for (size_t i = 0; i < std::min(heard.size(), replayed.size()); ++i) {
    if (heard[i].atMs == replayed[i].atMs && heard[i].record.bytes() == replayed[i].record.bytes()) continue;
    ADD_FAILURE() << "record " << i << " differs: event " << heard[i].record.Type() << " at " << heard[i].atMs
                  << " replayed as " << replayed[i].record.Type() << " at " << replayed[i].atMs;
    break;
  }
  remove(path.c_str());
}

}  // namespace

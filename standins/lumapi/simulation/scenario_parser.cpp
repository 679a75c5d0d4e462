// The scenario file format: one statement per line, '#' comments (docs/scenario-format.md).
//
//   builtin on|off          tick <duration>          latency <duration>
//   answers on|off          recorded on|off          start open|logon|interface
//   at <time> <event> [<field>=<value>...]     <time>: a duration, or +<duration> after the previous at
#include <algorithm>
#include <cctype>

#include "scenario.h"
#include "scenario_file.h"
#include "scenario_lines.h"
#include "scenario_tokens.h"
#include "scenario_values.h"

namespace lumapi_sim {

namespace {

constexpr const char* kKeywords = "at, builtin, tick, latency, answers, recorded or start";

std::string Quote(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string Join(const std::vector<const char*>& names) {
  std::string joined;
  for (const char* name : names) joined += (joined.empty() ? "" : ", ") + std::string(name);
  return joined;
}

size_t Distance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string UnknownEvent(std::string_view name) {
  std::string_view bare = name;
  if (bare.substr(0, 5) == "eMsg_") bare.remove_prefix(5);
  const EventLayout* closest = nullptr;
  size_t best = 4;  // suggest only what is a few letters away
  for (const EventLayout& layout : EventLayouts()) {
    const size_t distance = Distance(bare, layout.name);
    if (distance < best) {
      best = distance;
      closest = &layout;
    }
  }
  std::string message = "unknown event " + Quote(name);
  if (closest != nullptr) return message + " (did you mean " + closest->name + "?)";
  return message + " (an event name of the catalogue, such as SignalStrength, or a type code)";
}

class Parser {
 public:
  // `hold`: keep the entries (sorted at the end); else each line's entry is taken with TakeEntry.
  Parser(ScenarioError* error, bool hold) : error_(error), hold_(hold) {
    scenario_.builtin = false;  // a scenario replaces the built-in one unless it says "builtin on"
  }

  // Reads every line; false with the error set at the first that is not valid.
  bool ReadAll(ScenarioLines& lines) {
    ScenarioLine line;
    while (lines.Next(&line)) {
      if (!Line(line)) return false;
    }
    if (lines.Failed()) return Failed(0, "cannot be read to its end");
    return Finish();
  }

  bool Line(const ScenarioLine& line) {
    ++line_;
    lastLineEnded_ = line.ended;
    if (line.tooLong) return Failed(line_, "the line is longer than 16384 bytes");
    std::string_view content = line.content;
    if (line_ == 1 && content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);  // a UTF-8 mark
    return Statement(line_, content);
  }

  // After the last line.
  bool Finish() {
    // The recorder ends every line it writes; a last line without its end is what a crash left behind.
    if (scenario_.recorded && !lastLineEnded_ && line_ > 0) {
      return Failed(line_, "the recording ends in the middle of this line (a recorded line ends with a line break)");
    }
    std::stable_sort(scenario_.entries.begin(), scenario_.entries.end(),
                     [](const ScenarioEntry& a, const ScenarioEntry& b) { return a.atMs < b.atMs; });
    return true;
  }

  std::optional<ScenarioEntry> TakeEntry() {
    std::optional<ScenarioEntry> taken = std::move(entry_);
    entry_.reset();
    return taken;
  }

  Scenario& scenario() { return scenario_; }
  // The first line whose time is earlier than an earlier line's (0: the times are in order).
  int firstBackwardLine() const { return firstBackwardLine_; }
  size_t entryCount() const { return entryCount_; }

 private:
  bool Failed(int line, std::string message) {
    error_->line = line;
    error_->message = std::move(message);
    return false;
  }

  bool Statement(int line, std::string_view content) {
    std::vector<Token> tokens;
    std::string why;
    if (!Tokenize(content, &tokens, &why)) return Failed(line, why);
    if (tokens.empty()) return true;
    const Token& keyword = tokens[0];
    if (keyword.quoted || keyword.hasKey) return Failed(line, "a statement starts with a keyword: " + std::string(kKeywords));
    const std::string& word = keyword.value;
    if (word == "at") return At(line, tokens);
    if (word == "builtin" || word == "tick" || word == "latency" || word == "start" || word == "answers" ||
        word == "recorded") {
      if (tokens.size() != 2 || tokens[1].quoted || tokens[1].hasKey) {
        return Failed(line, word + " takes one value");
      }
      if (!FirstTime(line, word)) return false;
      const std::string& value = tokens[1].value;
      if (word == "builtin" || word == "answers" || word == "recorded") return Switch(line, word, value);
      if (word == "start") return Start(line, value);
      int64_t ms = 0;
      const bool tick = word == "tick";
      if (!ParseDuration(value, tick ? 60000 : 10000, &ms, &why)) return Failed(line, word + ": " + why);
      if (tick && ms < 10) return Failed(line, "tick: at least 10 ms");
      (tick ? scenario_.tickMs : scenario_.latencyMs) = ms;
      return true;
    }
    return Failed(line, "unknown statement " + Quote(word) + " (" + kKeywords + ")");
  }

  bool FirstTime(int line, const std::string& setting) {
    for (const auto& seen : settingLines_) {
      if (seen.first == setting) {
        return Failed(line, setting + " is set already, on line " + std::to_string(seen.second));
      }
    }
    settingLines_.emplace_back(setting, line);
    return true;
  }

  bool Switch(int line, const std::string& setting, const std::string& value) {
    if (value != "on" && value != "off") return Failed(line, setting + " is on or off, not " + Quote(value));
    bool& to = setting == "builtin" ? scenario_.builtin : setting == "answers" ? scenario_.answers : scenario_.recorded;
    to = value == "on";
    return true;
  }

  bool Start(int line, const std::string& value) {
    if (value == "open") {
      scenario_.start = TimelineStart::Open;
    } else if (value == "logon") {
      scenario_.start = TimelineStart::Logon;
    } else if (value == "interface") {
      scenario_.start = TimelineStart::Interface;
    } else {
      return Failed(line, "start is open, logon or interface, not " + Quote(value));
    }
    return true;
  }

  bool At(int line, const std::vector<Token>& tokens) {
    if (tokens.size() < 3) return Failed(line, "at needs a time and an event: at 1500 SignalStrength percent=40");
    if (hold_ && scenario_.entries.size() >= kMaxHeldEntries) {
      return Failed(line, "more than 100000 events in a scenario that is held whole (a text, or a file whose "
                          "times are not in order); a file whose times are in order has no such bound");
    }
    ScenarioEntry entry;
    entry.line = line;
    if (!Time(line, tokens[1], &entry.atMs)) return false;
    if (!Event(line, tokens[2], &entry)) return false;
    for (size_t i = 3; i < tokens.size(); ++i) {
      if (!Field(line, *entry.layout, tokens[i], &entry.settings)) return false;
    }
    if (entryCount_ > 0 && entry.atMs < latestAtMs_ && firstBackwardLine_ == 0) firstBackwardLine_ = line;
    latestAtMs_ = std::max(latestAtMs_, entry.atMs);
    ++entryCount_;
    lastAtMs_ = entry.atMs;
    if (hold_) {
      scenario_.entries.push_back(std::move(entry));
    } else {
      entry_ = std::move(entry);
    }
    return true;
  }

  bool Time(int line, const Token& token, int64_t* atMs) {
    std::string_view text = token.value;
    if (token.quoted || token.hasKey || text.empty()) return Failed(line, "at needs a time first: at 1500 or at +250ms");
    const bool relative = text[0] == '+';
    if (relative) text.remove_prefix(1);
    int64_t ms = 0;
    std::string why;
    if (!ParseDuration(text, kMaxTimeMs, &ms, &why)) return Failed(line, "time: " + why);
    *atMs = relative ? lastAtMs_ + ms : ms;
    if (*atMs > kMaxTimeMs) return Failed(line, "time: later than 30 days after the start");
    return true;
  }

  bool Event(int line, const Token& token, ScenarioEntry* entry) {
    if (token.quoted || token.hasKey) return Failed(line, "at needs an event after its time");
    const std::string& name = token.value;
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) {
      int64_t code = 0;
      std::string why;
      if (!ParseInteger(name, 0, UINT32_MAX, &code, &why)) return Failed(line, "event code: " + why);
      entry->code = static_cast<uint32_t>(code);
      entry->layout = FindLayout(entry->code);
      if (entry->layout == nullptr) entry->layout = &RawLayout();
      return true;
    }
    entry->layout = FindLayout(name);
    if (entry->layout == nullptr) return Failed(line, UnknownEvent(name));
    entry->code = entry->layout->code;
    return true;
  }

  bool Field(int line, const EventLayout& layout, const Token& token, std::vector<FieldSetting>* settings) {
    const std::string eventName = layout.name != nullptr ? layout.name : "a record given by its code";
    if (!token.hasKey) {
      return Failed(line, "expected <field>=<value>, found " + Quote(token.value) + " (fields of " + eventName +
                              ": " + Join(FieldNames(layout)) + ")");
    }
    const RecordField* field = FindField(layout, token.key);
    if (field == nullptr) {
      return Failed(line, eventName + " has no field " + Quote(token.key) + " (fields: " + Join(FieldNames(layout)) + ")");
    }
    for (const FieldSetting& earlier : *settings) {
      if (earlier.field->offset == field->offset) {
        const std::string same = earlier.field == field ? "is given twice" : "sets what " + Quote(earlier.field->name) + " set";
        return Failed(line, Quote(field->name) + " " + same);
      }
    }
    FieldSetting setting{field, FieldValue()};
    std::string why;
    if (!ParseFieldValue(*field, token, &setting.value, &why)) return Failed(line, why);
    settings->push_back(std::move(setting));
    return true;
  }

  ScenarioError* error_;
  const bool hold_;
  Scenario scenario_;
  int line_ = 0;
  bool lastLineEnded_ = true;
  int64_t lastAtMs_ = 0;    // of the previous at line, for +<duration>
  int64_t latestAtMs_ = 0;  // the latest time so far
  size_t entryCount_ = 0;
  int firstBackwardLine_ = 0;
  std::optional<ScenarioEntry> entry_;
  std::vector<std::pair<std::string, int>> settingLines_;
};

class HeldTimeline : public TimelineReader {
 public:
  explicit HeldTimeline(const std::vector<ScenarioEntry>& entries) : entries_(entries) {}
  std::optional<ScenarioEntry> Next() override {
    if (next_ >= entries_.size()) return std::nullopt;
    return entries_[next_++];
  }

 private:
  const std::vector<ScenarioEntry>& entries_;
  size_t next_ = 0;
};

// One replay of a file: its lines read again, as far as they were checked, one at a time.
class FileTimelineReader : public TimelineReader {
 public:
  FileTimelineReader(std::string path, FILE* file, int64_t checkedBytes)
      : path_(std::move(path)), file_(file), lines_(file, checkedBytes), parser_(&error_, false) {}
  ~FileTimelineReader() override {
    if (file_ != nullptr) fclose(file_);
  }

  std::optional<ScenarioEntry> Next() override {
    ScenarioLine line;
    while (!ended_ && lines_.Next(&line)) {
      if (!parser_.Line(line)) {
        End(DescribeError(path_, error_) + " (the file changed after it was checked)");
        return std::nullopt;
      }
      std::optional<ScenarioEntry> entry = parser_.TakeEntry();
      if (entry) return entry;
    }
    if (!ended_ && lines_.Failed()) End(path_ + ": cannot be read to its end");
    ended_ = true;
    return std::nullopt;
  }

 private:
  void End(const std::string& why) {
    ended_ = true;
    fprintf(stderr, "lumapi simulation: %s; the timeline ends here\n", why.c_str());
  }

  std::string path_;
  FILE* file_;
  FileLines lines_;
  ScenarioError error_;
  Parser parser_;
  bool ended_ = false;
};

class FileTimeline : public StreamedTimeline {
 public:
  FileTimeline(std::string path, int64_t checkedBytes) : path_(std::move(path)), checkedBytes_(checkedBytes) {}
  std::unique_ptr<TimelineReader> Open() const override {
    FILE* file = OpenForReading(path_);
    if (file == nullptr) {
      fprintf(stderr, "lumapi simulation: %s: cannot be opened again; the timeline is empty\n", path_.c_str());
      return std::make_unique<HeldTimeline>(none_);
    }
    return std::make_unique<FileTimelineReader>(path_, file, checkedBytes_);
  }

 private:
  std::string path_;
  int64_t checkedBytes_;
  std::vector<ScenarioEntry> none_;
};

// Closes a file on every path.
struct FileCloser {
  FILE* file;
  ~FileCloser() {
    if (file != nullptr) fclose(file);
  }
};

}  // namespace

Scenario BuiltinScenario() { return Scenario(); }

std::optional<Scenario> ParseScenario(std::string_view text, ScenarioError* error) {
  ScenarioError ignored;
  Parser parser(error != nullptr ? error : &ignored, true);
  TextLines lines(text);
  if (!parser.ReadAll(lines)) return std::nullopt;
  return std::move(parser.scenario());
}

std::optional<Scenario> ParseScenarioFile(const std::string& path, ScenarioError* error) {
  ScenarioError ignored;
  ScenarioError* const out = error != nullptr ? error : &ignored;
  const auto unreadable = [&](const char* why) {
    out->line = 0;
    out->message = why;
    return std::nullopt;
  };
  FileCloser file{OpenForReading(path)};
  int64_t size = 0;
  if (file.file == nullptr || !FileSize(file.file, &size)) return unreadable("cannot be read");
  // The first reading checks every line and holds nothing but the settings.
  Parser checked(out, false);
  {
    FileLines lines(file.file, size);
    if (!checked.ReadAll(lines)) return std::nullopt;
  }
  if (checked.firstBackwardLine() == 0) {
    Scenario scenario = std::move(checked.scenario());
    scenario.streamed = std::make_shared<FileTimeline>(path, size);
    return scenario;
  }
  // Times out of order: the entries are held and sorted, as a text's are.
  if (checked.entryCount() > kMaxHeldEntries) {
    out->line = checked.firstBackwardLine();
    out->message = "the time goes back here; a file of more than 100000 events is read as it replays, so its "
                   "times must be in order";
    return std::nullopt;
  }
  if (fseek(file.file, 0, SEEK_SET) != 0) return unreadable("cannot be read again");
  Parser held(out, true);
  FileLines lines(file.file, size);
  if (!held.ReadAll(lines)) return std::nullopt;
  return std::move(held.scenario());
}

std::unique_ptr<TimelineReader> OpenTimeline(const Scenario& scenario) {
  if (scenario.streamed != nullptr) return scenario.streamed->Open();
  return std::make_unique<HeldTimeline>(scenario.entries);
}

std::string DescribeError(const std::string& source, const ScenarioError& error) {
  if (error.line <= 0) return source + ": " + error.message;
  return source + ":" + std::to_string(error.line) + ": " + error.message;
}

}  // namespace lumapi_sim

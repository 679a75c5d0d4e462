// The scenario file format: one statement per line, '#' comments (docs/scenario-format.md).
//
//   builtin on|off          tick <duration>          latency <duration>
//   answers on|off          recorded on|off          start open|logon|interface
//   at <time> <event> [<field>=<value>...]     <time>: a duration, or +<duration> after the previous at
#include <algorithm>
#include <cctype>

#include "scenario.h"
#include "scenario_tokens.h"
#include "scenario_values.h"

namespace lumapi_sim {

namespace {

constexpr size_t kMaxTextBytes = 1 << 20;
constexpr size_t kMaxLineBytes = 16384;
constexpr size_t kMaxEntries = 100000;
constexpr int64_t kMaxTimeMs = 24LL * 3600 * 1000;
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
  explicit Parser(ScenarioError* error) : error_(error) {}

  std::optional<Scenario> Parse(std::string_view text) {
    scenario_.builtin = false;  // a scenario replaces the built-in one unless it says "builtin on"
    if (text.size() > kMaxTextBytes) return Fail(0, "the scenario is larger than 1 MiB");
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 mark
    int line = 0;
    size_t at = 0;
    bool lastLineEnded = true;
    while (at < text.size()) {
      ++line;
      size_t end = text.find('\n', at);
      lastLineEnded = end != std::string_view::npos;
      if (!lastLineEnded) end = text.size();
      std::string_view content = text.substr(at, end - at);
      if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
      at = end + 1;
      if (content.size() > kMaxLineBytes) return Fail(line, "the line is longer than 16384 bytes");
      if (!Statement(line, content)) return std::nullopt;
    }
    // The recorder ends every line it writes; a last line without its end is what a crash left behind.
    if (scenario_.recorded && !lastLineEnded) {
      return Fail(line, "the recording ends in the middle of this line (a recorded line ends with a line break)");
    }
    std::stable_sort(scenario_.entries.begin(), scenario_.entries.end(),
                     [](const ScenarioEntry& a, const ScenarioEntry& b) { return a.atMs < b.atMs; });
    return std::move(scenario_);
  }

 private:
  std::nullopt_t Fail(int line, std::string message) {
    error_->line = line;
    error_->message = std::move(message);
    return std::nullopt;
  }
  bool Failed(int line, std::string message) {
    Fail(line, std::move(message));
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
    if (scenario_.entries.size() >= kMaxEntries) return Failed(line, "more than 100000 events");
    ScenarioEntry entry;
    entry.line = line;
    if (!Time(line, tokens[1], &entry.atMs)) return false;
    if (!Event(line, tokens[2], &entry)) return false;
    for (size_t i = 3; i < tokens.size(); ++i) {
      if (!Field(line, *entry.layout, tokens[i], &entry.settings)) return false;
    }
    lastAtMs_ = entry.atMs;
    scenario_.entries.push_back(std::move(entry));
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
    if (*atMs > kMaxTimeMs) return Failed(line, "time: later than 24 hours after the start");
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
  Scenario scenario_;
  int64_t lastAtMs_ = 0;
  std::vector<std::pair<std::string, int>> settingLines_;
};

}  // namespace

Scenario BuiltinScenario() { return Scenario(); }

std::optional<Scenario> ParseScenario(std::string_view text, ScenarioError* error) {
  ScenarioError ignored;
  return Parser(error != nullptr ? error : &ignored).Parse(text);
}

std::string DescribeError(const std::string& source, const ScenarioError& error) {
  if (error.line <= 0) return source + ": " + error.message;
  return source + ":" + std::to_string(error.line) + ": " + error.message;
}

}  // namespace lumapi_sim

// The stand-in trace library as the bridge meets it: loaded by path, its entries resolved by name.
#include <gtest/gtest.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lumtrace_entries.h"
#include "trace_library.h"

namespace {

const char* const kEntries[] = {"start",     "stop",      "flush", "isBufferingOn", "setBufferingOn",
                                "setBufferingOff", "logerrormsg", "formatmsg", "trace", "tracelevel",
                                "traceHex",  "setfilesize", "getfilesize"};

// The control interface, resolved from the same loaded library as the entries.
struct Control {
  explicit Control(const TraceLibrary& library)
      : setLevel(library.Entry<void (*)(int)>("lumtrace_ctl_set_level")),
        level(library.Entry<int (*)()>("lumtrace_ctl_level")),
        lineCount(library.Entry<int (*)()>("lumtrace_ctl_line_count")),
        getLine(library.Entry<int (*)(int, char*, int, char*, int)>("lumtrace_ctl_get_line")),
        clear(library.Entry<void (*)()>("lumtrace_ctl_clear")) {}
  bool complete() const { return setLevel && level && lineCount && getLine && clear; }
  // "component|text" of line `index`, or "" when there is none.
  std::string Line(int index) const {
    char component[64];
    char text[256];
    if (!getLine(index, component, sizeof component, text, sizeof text)) return "";
    return std::string(component) + "|" + text;
  }
  void (*setLevel)(int);
  int (*level)();
  int (*lineCount)();
  int (*getLine)(int, char*, int, char*, int);
  void (*clear)();
};

// Calls an entry that takes a va_list, as a caller with variable arguments does.
int CallTrace(lumtrace_trace_fn trace, const char* component, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = trace(component, format, args);
  va_end(args);
  return result;
}
int CallFormat(lumtrace_formatmsg_fn formatmsg, char* buffer, int capacity, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = formatmsg(buffer, capacity, format, args);
  va_end(args);
  return result;
}

class LumtraceLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(library_.module(), nullptr);
    ASSERT_TRUE(control_.complete());
    control_.clear();
    control_.setLevel(0);
  }
  TraceLibrary library_{"lumtrace.dll"};
  Control control_{library_};
};

TEST(LumtraceExports, EachVariantExportsTheEntriesByExactName) {
  struct Variant {
    const char* path;
    bool hasLevel;
  };
  const Variant variants[] = {{"lumtrace.dll", true}, {"nolevel\\lumtrace.dll", false}, {"probe\\lumtrace.dll", true}};
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.path);
    TraceLibrary library(variant.path);
    ASSERT_NE(library.module(), nullptr);
    for (const char* name : kEntries) {
      const bool expected = variant.hasLevel || std::string(name) != "tracelevel";
      EXPECT_EQ(library.Find(name) != nullptr, expected) << name;
    }
    // Names are exact: no decorated, prefixed or differently cased form.
    for (const char* name : {"_trace", "Trace", "TRACE", "trace@12", "_tracelevel", "TraceLevel"}) {
      EXPECT_EQ(library.Find(name), nullptr) << name;
    }
  }
}

TEST(LumtraceExports, VariantsAreSeparateLibraries) {
  TraceLibrary full("lumtrace.dll");
  TraceLibrary noLevel("nolevel\\lumtrace.dll");
  ASSERT_NE(full.module(), nullptr);
  ASSERT_NE(noLevel.module(), nullptr);
  EXPECT_NE(full.module(), noLevel.module());
  EXPECT_NE(full.Find("trace"), noLevel.Find("trace"));
  EXPECT_EQ(noLevel.Find("tracelevel"), nullptr);
}

TEST_F(LumtraceLibrary, TracelevelIsAPointerVariableToTheLevel) {
  int** tracelevel = static_cast<int**>(library_.Find("tracelevel"));
  ASSERT_NE(tracelevel, nullptr);
  ASSERT_NE(*tracelevel, nullptr);
  for (int level : {3, 2, 4, 0, -1}) {
    control_.setLevel(level);
    EXPECT_EQ(**tracelevel, level);
    EXPECT_EQ(control_.level(), level);
  }
  **tracelevel = 7;  // a level changed through the pointer is the library's level
  EXPECT_EQ(control_.level(), 7);
}

TEST_F(LumtraceLibrary, TraceFormatsAndLogsEachLine) {
  const auto trace = library_.Entry<lumtrace_trace_fn>("trace");
  ASSERT_NE(trace, nullptr);
  EXPECT_EQ(CallTrace(trace, "LUMAPIJ", "API Message %d - %d.", 9113, -5), 1);
  EXPECT_EQ(CallTrace(trace, "LUMAPIJ", "API Failed firing eMsg_Logon."), 1);
  EXPECT_EQ(CallTrace(trace, "OTHER", "%s=%u %x", "name", 4000000000u, 255), 1);
  EXPECT_EQ(CallTrace(trace, "LUMAPIJ", ""), 1);
  const std::vector<std::string> expected = {"LUMAPIJ|API Message 9113 - -5.", "LUMAPIJ|API Failed firing eMsg_Logon.",
                                             "OTHER|name=4000000000 ff", "LUMAPIJ|"};
  ASSERT_EQ(control_.lineCount(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(control_.Line(static_cast<int>(i)), expected[i]);
  EXPECT_EQ(control_.Line(static_cast<int>(expected.size())), "");
  control_.clear();
  EXPECT_EQ(control_.lineCount(), 0);
}

TEST_F(LumtraceLibrary, LinesAreCutToTheBuffersGiven) {
  const auto trace = library_.Entry<lumtrace_trace_fn>("trace");
  CallTrace(trace, "LUMAPIJ", "long text %d", 12345);
  char component[4] = "###";
  char text[8];
  ASSERT_EQ(control_.getLine(0, component, sizeof component, text, sizeof text), 1);
  EXPECT_EQ(std::string(component), "LUM");
  EXPECT_EQ(std::string(text), "long te");
  EXPECT_EQ(control_.getLine(0, nullptr, 0, text, sizeof text), 1);
  EXPECT_EQ(control_.getLine(0, component, sizeof component, nullptr, 0), 1);
  EXPECT_EQ(control_.getLine(-1, component, sizeof component, text, sizeof text), 0);
}

TEST_F(LumtraceLibrary, TraceFromManyThreadsLosesNoLine) {
  const auto trace = library_.Entry<lumtrace_trace_fn>("trace");
  constexpr int kThreads = 4;
  constexpr int kLinesEach = 250;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([trace, t] {
      for (int i = 0; i < kLinesEach; ++i) CallTrace(trace, "LUMAPIJ", "thread %d line %d", t, i);
    });
  }
  for (std::thread& thread : threads) thread.join();
  ASSERT_EQ(control_.lineCount(), kThreads * kLinesEach);
  std::set<std::string> lines;
  for (int i = 0; i < kThreads * kLinesEach; ++i) lines.insert(control_.Line(i));
  EXPECT_EQ(lines.size(), static_cast<size_t>(kThreads * kLinesEach));
  EXPECT_EQ(lines.count("LUMAPIJ|thread 3 line 249"), 1u);
}

TEST_F(LumtraceLibrary, TheOtherEntriesDoTheirSmallJobs) {
  const auto isBufferingOn = library_.Entry<lumtrace_is_buffering_on_fn>("isBufferingOn");
  const auto setBufferingOn = library_.Entry<lumtrace_set_buffering_fn>("setBufferingOn");
  const auto setBufferingOff = library_.Entry<lumtrace_set_buffering_fn>("setBufferingOff");
  setBufferingOn();
  EXPECT_EQ(isBufferingOn(), 1);
  setBufferingOff();
  EXPECT_EQ(isBufferingOn(), 0);

  const auto setfilesize = library_.Entry<lumtrace_setfilesize_fn>("setfilesize");
  const auto getfilesize = library_.Entry<lumtrace_getfilesize_fn>("getfilesize");
  setfilesize(4096);
  EXPECT_EQ(getfilesize(), 4096);

  for (const char* name : {"start", "stop", "flush"}) {
    EXPECT_EQ(library_.Entry<lumtrace_start_fn>(name)(), 1) << name;
  }

  const auto formatmsg = library_.Entry<lumtrace_formatmsg_fn>("formatmsg");
  char buffer[8] = "#######";
  EXPECT_EQ(CallFormat(formatmsg, buffer, sizeof buffer, "value %d!", 123456), 13);
  EXPECT_EQ(std::string(buffer), "value 1") << "cut and terminated";

  const auto traceHex = library_.Entry<lumtrace_tracehex_fn>("traceHex");
  const unsigned char bytes[] = {0x00, 0x7F, 0xFF, 0x1A};
  EXPECT_EQ(traceHex("LUMAPIJ", bytes, sizeof bytes), 1);
  const auto logerrormsg = library_.Entry<lumtrace_logerrormsg_fn>("logerrormsg");
  EXPECT_EQ(logerrormsg("LUMTRCTL", "no file"), 1);
  EXPECT_EQ(control_.Line(0), "LUMAPIJ|00 7F FF 1A");
  EXPECT_EQ(control_.Line(1), "LUMTRCTL|ERROR: no file");
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(LumtraceProbe, RecordsItsLoadAndUnload) {
  const char* path = getenv("LUMTRACE_PROBE_LOG");
  ASSERT_NE(path, nullptr) << "the test runs with LUMTRACE_PROBE_LOG set";
  remove(path);
  {
    TraceLibrary probe("probe\\lumtrace.dll");
    ASSERT_NE(probe.module(), nullptr);
    EXPECT_EQ(ReadFile(path), "attach\n");
    EXPECT_NE(probe.Find("tracelevel"), nullptr);
  }
  EXPECT_EQ(ReadFile(path), "attach\ndetach\n");
  {
    TraceLibrary again("probe\\lumtrace.dll");
    ASSERT_NE(again.module(), nullptr);
  }
  EXPECT_EQ(ReadFile(path), "attach\ndetach\nattach\ndetach\n");
  remove(path);
}

}  // namespace

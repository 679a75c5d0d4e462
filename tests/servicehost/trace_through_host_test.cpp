// The bridge's trace lines through the service host: the bridge, bound to the proxy, hands its lines to
// the proxy's relay, and the host writes them into the trace library it loaded from the registry's
// InstallPath (the stand-in trace library, in the registry fixture of this program's run), with the
// bridge's component and at the same level as in-process. And the host's side of the trace frames,
// spoken to directly: the level is told before a control call that set it is answered, and a trace frame
// that breaks the rules ends the host.
#include <windows.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#include <fstream>

#include "channel/control_operations.h"
#include "channel/frame_channel.h"
#include "channel/message.h"
#include "fakejvm/fakejvm.h"
#include "platform/host_process.h"
#include "process_kill.h"
#include "record_bytes.h"
#include "service_host_fixture.h"

extern "C" {
// The proxy's trace relay, as the bridge resolves it.
extern int* lumapij_tracelevel;
BOOL lumapij_trace(const char* component, const char* format, va_list arguments);
}

namespace {

using namespace servicehost_test;
using bridge_test::RecordBytes;
using remote_standin::TraceLine;

constexpr char kApiClass[] = "com/Korvex/Airvane/API/eWirelessAPI";
constexpr uint32_t kInRange = 279;          // has a callback below
constexpr uint32_t kResetInProgress = 258;  // has none: its firing fails, and says so
using SessionNative = jint(JNICALL*)(JNIEnv*, jobject);

HMODULE Bridge() {
  static HMODULE module = LoadLibraryA(servicehost::JoinPath(servicehost::ProgramFolder(), "lumapij.dll").c_str());
  return module;
}

SessionNative Native(const char* name) {
  return reinterpret_cast<SessionNative>(reinterpret_cast<void*>(
      GetProcAddress(Bridge(), (std::string("Java_com_Korvex_Airvane_API_eWirelessAPI_") + name).c_str())));
}

int RelayedLevel() { return *lumapij_tracelevel; }

BOOL RelayLine(const char* component, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const BOOL written = lumapij_trace(component, format, arguments);
  va_end(arguments);
  return written;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

class TraceThroughHost : public ServiceHostTest {
 protected:
  void SetUp() override {
    ServiceHostTest::SetUp();
    ASSERT_NE(nullptr, Bridge()) << "lumapij did not load";
    ASSERT_TRUE(remote_standin::ClearTrace()) << "the host has no trace stand-in: " << EndReason();
    vm.defineClass(kApiClass).method("fire_eMsg_NetworkInRange", "(I)V",
                                     [](fakejvm::Env&, fakejvm::Object&, const fakejvm::Args&) {});
    api = vm.newObject(kApiClass);
  }
  void TearDown() override {
    if (Native("eCloseApi") != nullptr) Call("eCloseApi");
    if (lumapihost_state() == LUMAPIHOST_RUNNING) remote_standin::SetTraceLevel(0);
    EXPECT_TRUE(vm.waitFor([&] { return vm.attachedThreadCount() == 1; }, std::chrono::milliseconds(kGenerousMs)));
    EXPECT_TRUE(fakejvm::NoViolations(vm));
    EXPECT_TRUE(fakejvm::NoLeakedReferences(vm));
    ServiceHostTest::TearDown();
  }
  jint Call(const char* native) {
    fakejvm::NativeCall call(vm);
    return Native(native)(call.env(), call.ref(api));
  }
  // Posts the record and waits until the bridge has handed back every copy: its lines are sent by then.
  void Dispatch(uint64_t wparam, const RecordBytes& record) {
    ASSERT_GT(remote_standin::PostEvent(wparam, record.bytes()), 0);
    lumapihost_record_counts counts{};
    ASSERT_TRUE(WaitUntil([&] {
      lumapihost_records(&counts);
      return counts.copied > recordsBefore_.copied + dispatched_ && counts.outstanding == 0;
    })) << "the record was not handed back";
    ++dispatched_;
  }
  std::vector<TraceLine> Lines() {
    std::vector<TraceLine> lines;
    EXPECT_TRUE(remote_standin::TraceLines(&lines));
    return lines;
  }

  fakejvm::Vm vm;
  fakejvm::Object api;
  int dispatched_ = 0;
};

TEST_F(TraceThroughHost, AtLevelThreeEachLineReachesTheHostsTraceLibraryInOrderUnderTheBridgesComponent) {
  ASSERT_TRUE(remote_standin::SetTraceLevel(3));
  EXPECT_EQ(3, RelayedLevel()) << "the host tells the level before it answers";
  ASSERT_EQ(0, Call("eOpenApi"));
  constexpr int kEvents = 40;
  for (int i = 0; i < kEvents; ++i) Dispatch(100 + i, RecordBytes(kInRange).Param(1, i));
  Dispatch(7, RecordBytes(kResetInProgress));
  EXPECT_EQ(0, Call("eCloseApi"));

  const std::vector<TraceLine> lines = Lines();
  ASSERT_EQ(static_cast<size_t>(kEvents + 2), lines.size());
  for (int i = 0; i < kEvents; ++i) {
    const TraceLine& line = lines[static_cast<size_t>(i)];
    EXPECT_EQ("LUMAPIJ", line.component) << i;
    EXPECT_TRUE(StartsWith(line.text, "API Message " + std::to_string(100 + i) + " - ")) << line.text;
  }
  EXPECT_TRUE(StartsWith(lines[kEvents].text, "API Message 7 - ")) << lines[kEvents].text;
  EXPECT_EQ("LUMAPIJ", lines[kEvents + 1].component);
  EXPECT_EQ("API Failed firing eMsg_AdapterResetInProgress.", lines[kEvents + 1].text);
}

TEST_F(TraceThroughHost, AtAnyOtherLevelNothingIsSentOrWritten) {
  ASSERT_EQ(0, Call("eOpenApi"));
  for (const int level : {0, 2, 4, -3}) {
    ASSERT_TRUE(remote_standin::SetTraceLevel(level));
    EXPECT_EQ(level, RelayedLevel());
    Dispatch(1, RecordBytes(kInRange));
    Dispatch(2, RecordBytes(kResetInProgress));
    EXPECT_TRUE(Lines().empty()) << "level " << level;
  }
  // The same session traces once the level is on.
  ASSERT_TRUE(remote_standin::SetTraceLevel(3));
  Dispatch(5, RecordBytes(kInRange));
  const std::vector<TraceLine> lines = Lines();
  ASSERT_EQ(1u, lines.size());
  EXPECT_TRUE(StartsWith(lines[0].text, "API Message 5 - ")) << lines[0].text;
}

TEST_F(TraceThroughHost, OnceTheHostHasEndedLinesAreDroppedAtOnceAndTheNextHostTellsItsOwnLevel) {
  ASSERT_TRUE(remote_standin::SetTraceLevel(3));
  ASSERT_EQ(0, Call("eOpenApi"));
  EXPECT_TRUE(RelayLine("LUMAPIJ", "before %d", 1));
  ASSERT_TRUE(KillProcess(lumapihost_process_id()));
  ASSERT_TRUE(WaitUntil([] { return lumapihost_state() == LUMAPIHOST_ENDED; }));
  EXPECT_EQ(0, RelayedLevel()) << "the bridge formats nothing for a host that is gone";
  EXPECT_FALSE(RelayLine("LUMAPIJ", "after %d", 2)) << "a line for no host is dropped, not kept";
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, Call("eCloseApi"));
  ASSERT_EQ(0, Call("eOpenApi"));  // a new host, whose fresh trace stand-in is at level 0
  EXPECT_EQ(0, RelayedLevel());
  ASSERT_TRUE(remote_standin::SetTraceLevel(3));
  Dispatch(9, RecordBytes(kInRange));
  const std::vector<TraceLine> lines = Lines();
  ASSERT_EQ(1u, lines.size()) << "nothing of the first host's lines, nothing dropped kept for the next";
  EXPECT_TRUE(StartsWith(lines[0].text, "API Message 9 - ")) << lines[0].text;
}

// The host spoken to directly, over a channel of this test's own.
class HostTraceFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    const std::string program = servicehost::JoinPath(servicehost::ProgramFolder(), servicehost::HostProgramFileName());
    ASSERT_TRUE(servicehost::StartHostProcess(program, {"--service-folder", StandinFolder()}, kGenerousMs, &process, &stream, &error))
        << error;
    sender.reset(new servicehost::FrameSender(stream.get()));
    receiver.reset(new servicehost::FrameReceiver(stream.get()));
    servicehost::Frame hello;
    ASSERT_EQ(servicehost::FrameReceiver::Result::FRAME, receiver->Receive(&hello));
    ASSERT_EQ(servicehost::FRAME_HELLO, hello.header.kind);
  }
  void TearDown() override {
    if (stream) stream->CloseWriting();
    if (process) process->WaitForExit();
  }
  // The next frame other than a trace level (which the host may send at any time); false at the end.
  bool NextFrame(servicehost::Frame* frame, std::vector<int>* levels) {
    for (;;) {
      if (receiver->Receive(frame) != servicehost::FrameReceiver::Result::FRAME) return false;
      if (frame->header.kind != servicehost::FRAME_TRACE) return true;
      servicehost::MessageReader in(frame->payload);
      levels->push_back(in.I32());
      EXPECT_TRUE(in.Done());
      EXPECT_EQ(servicehost::TRACE_LEVEL, frame->header.code);
    }
  }

  std::unique_ptr<servicehost::HostProcess> process;
  std::unique_ptr<servicehost::ByteStream> stream;
  std::unique_ptr<servicehost::FrameSender> sender;
  std::unique_ptr<servicehost::FrameReceiver> receiver;
};

TEST_F(HostTraceFrames, TheLevelIsToldAfterTheHelloAndBeforeTheAnswerToTheCallThatSetIt) {
  servicehost::MessageWriter level;
  level.I32(3);
  ASSERT_TRUE(sender->Send(servicehost::FRAME_CONTROL, servicehost::CONTROL_TRACE_SET_LEVEL, 1, level.bytes()));
  std::vector<int> levels;
  servicehost::Frame reply;
  ASSERT_TRUE(NextFrame(&reply, &levels));
  EXPECT_EQ(servicehost::FRAME_CONTROL_REPLY, reply.header.kind);
  EXPECT_EQ((std::vector<int>{0, 3}), levels);
  servicehost::MessageWriter line;
  line.Text("LUMAPIJ");
  line.Text("a line");
  ASSERT_TRUE(sender->Send(servicehost::FRAME_TRACE, servicehost::TRACE_LINE, 0, line.bytes()));
  ASSERT_TRUE(sender->Send(servicehost::FRAME_CONTROL, servicehost::CONTROL_TRACE_LINE_COUNT, 2, {}));
  ASSERT_TRUE(NextFrame(&reply, &levels));
  servicehost::MessageReader in(reply.payload);
  EXPECT_EQ(1, in.I32()) << "available";
  EXPECT_EQ(1, in.I32()) << "the line was written before the count was read";
}

struct BadTraceFrame {
  const char* name;
  uint16_t code;
  std::vector<uint8_t> payload;
};

std::vector<uint8_t> LinePayload(const std::string& component, const std::string& text) {
  servicehost::MessageWriter w;
  w.Text(component);
  w.Text(text);
  return w.bytes();
}

TEST_F(HostTraceFrames, ATraceFrameThatBreaksTheRulesEndsTheHost) {
  // One host per case: each ends it.
  const std::vector<uint8_t> good = LinePayload("LUMAPIJ", "text");
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  servicehost::MessageWriter lying;
  lying.U32(1000);  // a component of 1,000 bytes in a payload of 7
  lying.Raw("LUM", 3);
  const std::vector<BadTraceFrame> cases = {
      {"a text cut short", servicehost::TRACE_LINE, cut},
      {"bytes after the line", servicehost::TRACE_LINE, longer},
      {"a length beyond the payload", servicehost::TRACE_LINE, lying.bytes()},
      {"a component beyond its bound", servicehost::TRACE_LINE,
       LinePayload(std::string(servicehost::MAX_TRACE_COMPONENT_BYTES + 1, 'C'), "text")},
      {"a level, which only the host sends", servicehost::TRACE_LEVEL, {3, 0, 0, 0}},
      {"an unknown code", 9, good},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    if (i > 0) SetUp();
    ASSERT_TRUE(sender->Send(servicehost::FRAME_TRACE, cases[i].code, 0, cases[i].payload)) << cases[i].name;
    EXPECT_EQ(4, process->WaitForExit()) << cases[i].name << ": the host's exit code for a broken rule";
    stream.reset();
    process.reset();
  }
}

// Run on its own, with the trace stand-in at level 3 from its load and writing its lines to the file
// LUMTRACE_LINE_LOG names: a host that cannot start ends before anyone could read them otherwise.
TEST(HostOwnLines, AFailedStartIsTracedUnderTheHostsOwnComponent) {
  const char* log = getenv("LUMTRACE_LINE_LOG");
  ASSERT_NE(nullptr, log) << "LUMTRACE_LINE_LOG is not set";
  std::remove(log);
  const std::string program = servicehost::JoinPath(servicehost::ProgramFolder(), servicehost::HostProgramFileName());
  const std::string nowhere = servicehost::JoinPath(servicehost::ProgramFolder(), "no-service-here");
  std::unique_ptr<servicehost::HostProcess> process;
  std::unique_ptr<servicehost::ByteStream> stream;
  std::string error;
  ASSERT_TRUE(servicehost::StartHostProcess(program, {"--service-folder", nowhere}, kGenerousMs, &process, &stream, &error)) << error;
  EXPECT_EQ(3, process->WaitForExit()) << "the host's exit code for a service library not found";
  std::ifstream file(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  ASSERT_EQ(1u, lines.size()) << "one line, of the host's own";
  EXPECT_TRUE(StartsWith(lines[0], "LUMAPIHOST|the service host could not start: the service library ")) << lines[0];
  EXPECT_NE(std::string::npos, lines[0].find("no-service-here")) << "it names the place tried: " << lines[0];
}

}  // namespace

// A host that misbehaves as a test chooses, speaking the channel with the real framing and codec. The
// proxy starts it as lumapihost from the proxy's own folder (fake_host_test.cpp lays that folder out)
// and hands it, as the service folder, the name of what it does:
//
//   no-channel    never takes its channel (never calls a message function, on Windows)
//   silent        never says hello, never reads
//   mute          says hello, reads every frame, answers none
//   deaf          says hello, answers the first frame if it is the ping, then never reads again
//   flood         says hello, then sends event records without pause and answers nothing
//   wrong-kind    answers each request with a control reply (of the request's code and id)
//   wrong-code    answers each request with a reply of another operation's code
//   wrong-id      answers each request with a reply to a call id that was never used
//   post-and-die  at eOpenApi posts one event record (NetworkInRange) and ends with exit code 7
//   answer        answers every request with status 0 and the ping, as a host that works, and the
//                 simulation's switch lumapi_sim_on_file as accepted; lumapi_sim_running says 1 when
//                 that switch was the first frame after the hello, 2 when it came later, 0 when never
//
// Any other word: the host says it found no service library there, and ends with exit code 3.
#include <stdio.h>
#include <string.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "channel/control_operations.h"
#include "channel/frame_channel.h"
#include "channel/message.h"
#include "channel/operation_codec.h"
#include "channel/operations.h"
#include "platform/byte_stream.h"

namespace {

using namespace servicehost;

[[noreturn]] void SleepForEver() {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

void Hello(FrameSender* sender, HelloState state, const std::string& text) {
  MessageWriter hello;
  hello.I32(state);
  hello.Text(text);
  hello.I32(static_cast<int32_t>(8 * sizeof(void*)));
  sender->Send(FRAME_HELLO, 0, 0, hello.bytes());
}

// A NetworkInRange record (type 279) of 24 bytes with Param1 = `value`.
std::vector<uint8_t> EventFrame(int32_t value) {
  MessageWriter event;
  event.U64(1);   // wParam
  event.U64(0x1000 + static_cast<uint32_t>(value));  // its address in the host
  uint8_t record[24] = {};
  record[0] = 279 & 0xFF;
  record[1] = 279 >> 8;
  memcpy(record + 4, &value, 4);
  event.Raw(record, sizeof record);
  return event.bytes();
}

std::vector<uint8_t> Reply(const Frame& frame, int status) {
  const OperationRow* row = FindOperation(frame.header.code);
  HostCall call;
  MessageWriter reply;
  if (row == nullptr || !call.Decode(*row, frame.payload, 0)) std::_Exit(4);
  call.EncodeReply(status, &reply);
  return reply.bytes();
}

int Serve(ByteStream* stream, const std::string& mode) {
  FrameSender sender(stream);
  if (mode == "silent") SleepForEver();
  static const char* const kModes[] = {"mute", "deaf", "flood", "wrong-kind", "wrong-code", "wrong-id",
                                       "post-and-die", "answer"};
  bool known = false;
  for (const char* name : kModes) known = known || mode == name;
  if (!known) {
    Hello(&sender, HELLO_NO_SERVICE_LIBRARY, "the fake host knows no behaviour named " + mode);
    return 3;
  }
  Hello(&sender, HELLO_SERVING, "the fake host: " + mode);
  FrameReceiver receiver(stream);
  if (mode == "deaf") {
    Frame first;
    if (receiver.Receive(&first) == FrameReceiver::Result::FRAME && first.header.kind == FRAME_CONTROL &&
        first.header.code == CONTROL_PING) {
      sender.Send(FRAME_CONTROL_REPLY, CONTROL_PING, first.header.callId, {});
    }
    SleepForEver();
  }
  if (mode == "flood") {
    std::thread([&sender] {
      for (int32_t i = 0;; ++i) {
        if (!sender.Send(FRAME_EVENT, 0, 0, EventFrame(i))) std::_Exit(0);
      }
    }).detach();
  }
  size_t frames = 0;
  int32_t switched = 0;
  for (;;) {
    Frame frame;
    if (receiver.Receive(&frame) != FrameReceiver::Result::FRAME) return 0;
    const FrameHeader& header = frame.header;
    if (mode == "mute" || mode == "flood") continue;
    const bool first = frames++ == 0;
    if (header.kind == FRAME_CONTROL) {
      MessageWriter reply;
      if (header.code == CONTROL_SIM_ON_FILE) {
        switched = switched != 0 ? switched : (first ? 1 : 2);
        reply.I32(1);  // available
        reply.I32(1);  // accepted
        reply.I32(0);
        reply.Text("");
      } else if (header.code == CONTROL_SIM_RUNNING) {
        reply.I32(1);
        reply.I32(switched);
      } else if (header.code != CONTROL_PING) {
        reply.I32(0);  // not available
      }
      sender.Send(FRAME_CONTROL_REPLY, header.code, header.callId, reply.bytes());
      continue;
    }
    if (header.kind != FRAME_REQUEST) continue;
    if (mode == "wrong-kind") {
      sender.Send(FRAME_CONTROL_REPLY, header.code, header.callId, Reply(frame, 0));
    } else if (mode == "wrong-code") {
      sender.Send(FRAME_REPLY, static_cast<uint16_t>(header.code + 1), header.callId, Reply(frame, 0));
    } else if (mode == "wrong-id") {
      sender.Send(FRAME_REPLY, header.code, header.callId + 1000, Reply(frame, 0));
    } else if (mode == "post-and-die" && header.code == OP_eOpenApi) {
      sender.Send(FRAME_EVENT, 0, 0, EventFrame(5));
      std::_Exit(7);
    } else {
      sender.Send(FRAME_REPLY, header.code, header.callId, Reply(frame, 0));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode;
  std::vector<std::string> channel;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--service-folder") == 0 && i + 1 < argc) {
      mode = argv[++i];
    } else if (strcmp(argv[i], "--channel") == 0) {
      channel.assign(argv + i + 1, argv + argc);
      break;
    }
  }
  if (mode == "no-channel") {
    // Never takes its channel: on Windows never makes the message queue the channel arrives in.
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  std::string error;
  std::unique_ptr<ByteStream> stream = OpenInheritedChannel(channel, &error);
  if (!stream) {
    fprintf(stderr, "fake lumapihost: %s\n", error.c_str());
    return 2;
  }
  std::_Exit(Serve(stream.get(), mode));
}

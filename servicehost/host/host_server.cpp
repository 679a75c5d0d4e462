#include "host_server.h"

#include <windows.h>

#include <cstdlib>
#include <memory>

#include "channel/frame_channel.h"
#include "channel/control_operations.h"
#include "channel/host_messages.h"
#include "channel/message.h"
#include "channel/operation_codec.h"
#include "channel/operations.h"
#include "event_pump.h"
#include "host_session.h"
#include "host_trace.h"
#include "platform/module_paths.h"
#include "service/service_api.h"
#include "service_library.h"
#include "standin_control.h"
#include "reader_relay.h"

namespace servicehost {

namespace {

void SendHello(FrameSender* sender, HelloState state, const std::string& text) {
  MessageWriter hello;
  hello.I32(state);
  hello.Text(text);
  hello.I32(static_cast<int32_t>(8 * sizeof(void*)));
  sender->Send(FRAME_HELLO, 0, 0, hello.bytes());
}

}  // namespace

int ServeChannel(ByteStream* stream, const std::string& serviceFolder) {
  // What the worker and pump threads use lives as long as the process: the host ends with _Exit while
  // they may still run, never by unwinding under them.
  FrameSender& sender = *new FrameSender(stream);
  HostTrace& trace = *new HostTrace(&sender);
  ServiceLibrary& library = *new ServiceLibrary;
  std::string error;
  if (!LoadServiceLibrary(serviceFolder, &library, &error)) {
    trace.Own("the service host could not start: " + error);
    SendHello(&sender, HELLO_NO_SERVICE_LIBRARY, error);
    return HOST_EXIT_NO_SERVICE_LIBRARY;
  }
  void** functions = new void*[OPERATION_CODE_END]();
  size_t count = 0;
  const OperationRow* rows = Operations(&count);
  for (size_t i = 0; i < count; ++i) functions[rows[i].code] = LibraryExport(library.module, rows[i].name);
  const auto freeRecord = reinterpret_cast<EventPump::FreeRecord>(functions[OP_eFreeEventMemory]);

  EventPump& pump = *new EventPump;
  HostSession& session = *new HostSession(&pump, &sender, functions[OP_eCloseApi]);
  std::vector<uint8_t>& batch = *new std::vector<uint8_t>;  // event frames of the pump thread, not yet sent
  pump.Configure(
      [&batch](uint64_t wparam, uint64_t origin, const uint8_t* record, size_t length) {
        EncodeEvent(wparam, origin, record, length, &batch);
      },
      [&batch, &sender] {
        if (batch.empty()) return;
        sender.SendEncoded(batch);
        batch.clear();
      },
      [&session] { session.PumpEnded(); }, freeRecord);
  const bool pumping = freeRecord != nullptr && pump.Start();
  if (!pumping) {
    const std::string why = freeRecord == nullptr ? library.path + " has no eFreeEventMemory"
                                                  : std::string("the host's event window could not be made");
    trace.Own("the service host could not start: " + why);
    SendHello(&sender, HELLO_NOT_SERVING, why);
    return HOST_EXIT_NO_WINDOW;
  }
  SendHello(&sender, HELLO_SERVING, library.path);
  trace.ReportLevel();
  trace.WatchLevel();

  FrameReceiver& receiver = *new FrameReceiver(stream);
  ReaderRelay& relay = *new ReaderRelay;
  relay.Run([&]() -> ReaderRelay::Job {
    auto frame = std::make_shared<Frame>();
    const FrameReceiver::Result result = receiver.Receive(frame.get());
    if (result == FrameReceiver::Result::END) std::_Exit(HOST_EXIT_CHANNEL_CLOSED);
    if (result == FrameReceiver::Result::BROKEN) std::_Exit(HOST_EXIT_PROTOCOL);
    const FrameHeader& header = frame->header;
    if (header.kind == FRAME_GOODBYE) std::_Exit(HOST_EXIT_CHANNEL_CLOSED);
    if (header.kind == FRAME_TRACE) {
      // Written here, by the one thread that reads, so that lines keep the order in which they came.
      std::string component, text;
      if (header.code != TRACE_LINE || !DecodeTraceLine(frame->payload, &component, &text)) {
        std::_Exit(HOST_EXIT_PROTOCOL);
      }
      trace.Relayed(component, text);
      return nullptr;
    }
    if (header.kind == FRAME_CONTROL && header.code == CONTROL_PING) {
      if (!frame->payload.empty()) std::_Exit(HOST_EXIT_PROTOCOL);
      sender.Send(FRAME_CONTROL_REPLY, CONTROL_PING, header.callId, {});
      return nullptr;
    }
    if (header.kind == FRAME_CONTROL) {
      return [frame, &library, &trace, &sender] {
        std::vector<uint8_t> reply;
        if (!AnswerControl(library.module, trace.module(), frame->header.code, frame->payload, &reply)) {
          std::_Exit(HOST_EXIT_PROTOCOL);
        }
        // A level a test has just set is known to the proxy before the test goes on.
        trace.ReportLevel();
        sender.Send(FRAME_CONTROL_REPLY, frame->header.code, frame->header.callId, reply);
      };
    }
    const OperationRow* row = header.kind == FRAME_REQUEST ? FindOperation(header.code) : nullptr;
    if (row == nullptr || row->route == ROUTE_LOCAL) std::_Exit(HOST_EXIT_PROTOCOL);
    void* function = functions[row->code];
    return [frame, row, function, &session, &sender] {
      HostCall call;
      // The window is the pump's, given by the session at the open.
      if (!call.Decode(*row, frame->payload, 0)) std::_Exit(HOST_EXIT_PROTOCOL);
      int status = BRIDGE_STATUS_NOT_SUPPORTED;
      if (function != nullptr) {
        switch (row->route) {
          case ROUTE_OPEN: status = session.Open(*row, function, call.args()); break;
          case ROUTE_CLOSE: status = session.Close(*row, function, call.args()); break;
          default: status = InvokeOperation(*row, function, call.args()); break;
        }
      }
      MessageWriter reply;
      call.EncodeReply(status, &reply);
      sender.Send(FRAME_REPLY, row->code, frame->header.callId, reply.bytes());
    };
  });
}

}  // namespace servicehost

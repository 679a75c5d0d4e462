#include "channel_streams.h"

#include <string.h>

#include <algorithm>
#include <memory>

#include "channel/frame.h"
#include "channel/host_messages.h"
#include "channel/message.h"
#include "channel/operation_codec.h"
#include "channel/operations.h"

namespace channel_fuzz {

using namespace servicehost;

namespace {

// The caller's memory of a call whose reply the proxy decodes. Which pointers are given and the names
// buffer's capacity come from the frame's call id, so that the fuzzer reaches each shape: bits 16-19
// one bit per parameter (set: null), bits 0-8 the capacity.
struct CallerMemory {
  int ints[MAX_OPERATION_PARAMS] = {};
  int32_t list[HANDLE_LIST_UNITS] = {};
  int32_t statistics[STATISTICS_FIELDS] = {};
  std::vector<uint16_t> names;
  uint16_t text[2] = {'t', 0};
  uintptr_t args[MAX_OPERATION_PARAMS] = {};

  CallerMemory(const OperationRow& row, uint32_t callId) {
    const int capacity = static_cast<int>(callId & 0x1FF);
    names.assign(static_cast<size_t>(capacity) + 1, 0x7777);
    for (int i = 0; i < row.arity; ++i) {
      const bool null = (callId >> (16 + i)) & 1;
      switch (row.params[i]) {
        case PARAM_INT: args[i] = IntArgument(i); break;
        case PARAM_CAPACITY: args[i] = IntArgument(capacity); break;
        case PARAM_TEXT: args[i] = null ? 0 : PointerArgument(text); break;
        case PARAM_INT_INOUT: args[i] = null ? 0 : PointerArgument(&ints[i]); break;
        case PARAM_HANDLE_LIST: args[i] = null ? 0 : PointerArgument(list); break;
        case PARAM_STATISTICS: args[i] = null ? 0 : PointerArgument(statistics); break;
        case PARAM_NAMES: args[i] = null ? 0 : PointerArgument(names.data()); break;
        case PARAM_WINDOW: args[i] = 0x1234; break;
        case PARAM_NONE: break;
      }
    }
  }
  std::vector<uint8_t> Snapshot() const {
    std::vector<uint8_t> s(reinterpret_cast<const uint8_t*>(ints), reinterpret_cast<const uint8_t*>(ints) + sizeof ints);
    s.insert(s.end(), reinterpret_cast<const uint8_t*>(list), reinterpret_cast<const uint8_t*>(list) + sizeof list);
    s.insert(s.end(), reinterpret_cast<const uint8_t*>(statistics),
             reinterpret_cast<const uint8_t*>(statistics) + sizeof statistics);
    s.insert(s.end(), reinterpret_cast<const uint8_t*>(names.data()),
             reinterpret_cast<const uint8_t*>(names.data() + names.size()));
    return s;
  }
};

std::string ReadHostPayload(const Frame& frame) {
  const FrameHeader& h = frame.header;
  if (h.kind == FRAME_REQUEST) {
    const OperationRow* row = FindOperation(h.code);
    if (row == nullptr || row->route == ROUTE_LOCAL) return std::string();
    HostCall call;
    if (call.Decode(*row, frame.payload, 0x4321)) {
      MessageWriter reply;
      call.EncodeReply(0, &reply);
    }
  } else if (h.kind == FRAME_TRACE) {
    std::string component, text;
    DecodeTraceLine(frame.payload, &component, &text);
  }
  return std::string();
}

std::string ReadProxyPayload(const Frame& frame) {
  const FrameHeader& h = frame.header;
  switch (h.kind) {
    case FRAME_HELLO: {
      Hello hello;
      if (DecodeHello(frame.payload, &hello) && hello.text.size() > MAX_HELLO_TEXT_BYTES) {
        return "a hello's text past its bound was taken";
      }
      break;
    }
    case FRAME_REPLY: {
      const OperationRow* row = FindOperation(h.code);
      if (row == nullptr) break;
      CallerMemory caller(*row, h.callId);
      const std::vector<uint8_t> before = caller.Snapshot();
      int status = 0;
      if (!DecodeReply(*row, caller.args, frame.payload, &status) && caller.Snapshot() != before) {
        return "a reply that was refused wrote into the caller's memory";
      }
      break;
    }
    case FRAME_EVENT: {
      EventRecord record;
      if (DecodeEvent(frame.payload, &record) == EventDecode::OK &&
          (record.length > MAX_EVENT_RECORD_BYTES || record.bytes != frame.payload.data() + 16 ||
           record.length + 16 != frame.payload.size())) {
        return "an event record was taken that is not the rest of its payload within the bound";
      }
      break;
    }
    case FRAME_TRACE: {
      int32_t level = 0;
      DecodeTraceLevel(frame.payload, &level);
      break;
    }
    case FRAME_SESSION_ENDED: {
      int32_t status = 0;
      DecodeSessionEnded(frame.payload, &status);
      break;
    }
    default: break;
  }
  return std::string();
}

}  // namespace

std::string ReadStream(Side side, const uint8_t* data, size_t size, size_t piece) {
  if (piece == 0) piece = size == 0 ? 1 : size;
  FrameDecoder decoder;
  size_t fed = 0, consumed = 0;
  for (;;) {
    Frame frame;
    const FrameDecoder::Result result = decoder.Next(&frame);
    if (result == FrameDecoder::Result::BROKEN) return std::string();
    if (result == FrameDecoder::Result::FRAME) {
      std::vector<uint8_t> again;
      EncodeFrame(static_cast<FrameKind>(frame.header.kind), frame.header.code, frame.header.callId,
                  frame.payload.data(), frame.payload.size(), &again);
      if (again.size() > fed - consumed || memcmp(again.data(), data + consumed, again.size()) != 0) {
        return "a frame came out that is not the bytes it was cut from (at " + std::to_string(consumed) + ")";
      }
      consumed += again.size();
      // The payload in storage of exactly its size, so that a read past it is seen.
      frame.payload.shrink_to_fit();
      const std::string failed = side == Side::HOST ? ReadHostPayload(frame) : ReadProxyPayload(frame);
      if (!failed.empty()) return failed;
      continue;
    }
    if (fed == size) break;
    const size_t n = std::min(piece, size - fed);
    // Each piece in a block of its own size, as a read hands it over.
    std::unique_ptr<uint8_t[]> block(new uint8_t[n]);
    memcpy(block.get(), data + fed, n);
    decoder.Feed(block.get(), n);
    fed += n;
  }
  const FrameError end = decoder.Finish();
  if ((end == FrameError::CUT) != (consumed != size)) {
    return "the stream ended " + std::string(consumed != size ? "inside" : "between") +
           " frames, and the decoder said " + FrameErrorText(end);
  }
  return std::string();
}

bool Accepts(Side side, const std::vector<uint8_t>& frameBytes) {
  FrameDecoder decoder;
  decoder.Feed(frameBytes.data(), frameBytes.size());
  Frame frame;
  if (decoder.Next(&frame) != FrameDecoder::Result::FRAME) return false;
  const FrameHeader& h = frame.header;
  if (h.kind == FRAME_GOODBYE) return frame.payload.empty();
  if (side == Side::HOST) {
    if (h.kind == FRAME_TRACE) {
      std::string component, text;
      return h.code == TRACE_LINE && DecodeTraceLine(frame.payload, &component, &text);
    }
    const OperationRow* row = h.kind == FRAME_REQUEST ? FindOperation(h.code) : nullptr;
    HostCall call;
    return row != nullptr && call.Decode(*row, frame.payload, 0x4321);
  }
  switch (h.kind) {
    case FRAME_HELLO: {
      Hello hello;
      return DecodeHello(frame.payload, &hello);
    }
    case FRAME_REPLY: {
      const OperationRow* row = FindOperation(h.code);
      if (row == nullptr) return false;
      CallerMemory caller(*row, h.callId);
      int status = 0;
      return DecodeReply(*row, caller.args, frame.payload, &status);
    }
    case FRAME_EVENT: {
      EventRecord record;
      return DecodeEvent(frame.payload, &record) == EventDecode::OK;
    }
    case FRAME_TRACE: {
      int32_t level = 0;
      return h.code == TRACE_LEVEL && DecodeTraceLevel(frame.payload, &level);
    }
    case FRAME_SESSION_ENDED: {
      int32_t status = 0;
      return DecodeSessionEnded(frame.payload, &status);
    }
    default: return false;
  }
}

std::string ReadFuzzInput(const uint8_t* data, size_t size) {
  if (size < 2) return std::string();
  const Side side = (data[0] & 1) ? Side::PROXY : Side::HOST;
  return ReadStream(side, data + 2, size - 2, data[1]);
}

std::vector<uint8_t> AsFuzzInput(const ValidFrame& frame, size_t piece) {
  std::vector<uint8_t> input;
  input.reserve(2 + frame.bytes.size());
  input.push_back(static_cast<uint8_t>(frame.side == Side::PROXY ? 1 : 0));
  input.push_back(static_cast<uint8_t>(piece));
  input.insert(input.end(), frame.bytes.begin(), frame.bytes.end());
  return input;
}

std::vector<ValidFrame> ValidFrames() {
  std::vector<ValidFrame> frames;
  auto add = [&](const std::string& name, Side side, FrameKind kind, uint16_t code, uint32_t callId,
                 const std::vector<uint8_t>& payload) {
    ValidFrame f{name, side, {}};
    EncodeFrame(kind, code, callId, payload.data(), payload.size(), &f.bytes);
    frames.push_back(std::move(f));
  };
  size_t count = 0;
  const OperationRow* rows = Operations(&count);
  const std::u16string text = u"p\u00e4ssw\u00f6rd \U0001F600";
  for (size_t r = 0; r < count; ++r) {
    const OperationRow& row = rows[r];
    if (row.route == ROUTE_LOCAL) continue;
    for (const bool nulls : {false, true}) {
      // The caller's memory shaped by the call id, as the reply's reader shapes it.
      const uint32_t callId = (nulls ? 0xFu << 16 : 0) | 5;
      CallerMemory caller(row, callId);
      for (int i = 0; i < row.arity; ++i) {
        if (row.params[i] == PARAM_TEXT && caller.args[i] != 0) caller.args[i] = PointerArgument(text.c_str());
      }
      MessageWriter request;
      if (!EncodeRequest(row, caller.args, &request)) continue;
      const std::string name = std::string(row.name) + (nulls ? " with nulls" : "");
      add("request " + name, Side::HOST, FRAME_REQUEST, row.code, callId, request.bytes());
      HostCall call;
      if (!call.Decode(row, request.bytes(), 0x4321)) continue;
      MessageWriter reply;
      call.EncodeReply(-3, &reply);
      add("reply " + name, Side::PROXY, FRAME_REPLY, row.code, callId, reply.bytes());
    }
  }
  for (const bool loaded : {true, false}) {
    MessageWriter hello;
    hello.I32(loaded ? 1 : 0);
    hello.Text(loaded ? "C:\\Airvane\\lumapi.dll" : "the service library lumapi.dll was not found");
    hello.I32(32);
    add(loaded ? "hello" : "hello, not loaded", Side::PROXY, FRAME_HELLO, 0, 0, hello.bytes());
  }
  MessageWriter event;
  event.U64(3);
  event.U64(0x00AB0000);
  const uint8_t record[] = {16, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            'n', 0, 'e', 0, 't', 0, 0, 0};  // type 272, its text at 24
  event.Raw(record, sizeof record);
  add("event", Side::PROXY, FRAME_EVENT, 0, 0, event.bytes());
  MessageWriter level;
  level.I32(3);
  add("trace level", Side::PROXY, FRAME_TRACE, TRACE_LEVEL, 0, level.bytes());
  MessageWriter ended;
  ended.I32(0);
  add("session ended", Side::PROXY, FRAME_SESSION_ENDED, 0, 0, ended.bytes());
  MessageWriter line;
  line.Text("LUMAPIJ");
  line.Text("eLogon(...) returns 0");
  add("trace line", Side::HOST, FRAME_TRACE, TRACE_LINE, 0, line.bytes());
  add("goodbye to the host", Side::HOST, FRAME_GOODBYE, 0, 0, {});
  add("goodbye to the proxy", Side::PROXY, FRAME_GOODBYE, 0, 0, {});
  return frames;
}

}  // namespace channel_fuzz

// Encoding of a service call's in values (request) and its status and out values (reply), walking the
// kinds of its row (operations.h). Arguments travel as uintptr_t: ints sign-extended, pointers as
// addresses, so that one walker serves every operation on both widths.
//
// In a request, per parameter:  INT i32 | TEXT units (-1 for null) | INT_INOUT u8 present, i32 |
//   HANDLE_LIST u8 present, 32 x i32 | STATISTICS u8 present, 6 x i32 | NAMES u8 present, i32 units,
//   the buffer's units | CAPACITY i32 | WINDOW nothing
// In a reply: the status (i32), then for each present INT_INOUT, HANDLE_LIST, STATISTICS and NAMES
// parameter its value on return, in the same form.
#ifndef SERVICEHOST_CHANNEL_OPERATION_CODEC_H
#define SERVICEHOST_CHANNEL_OPERATION_CODEC_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "frame.h"
#include "message.h"
#include "operations.h"

namespace servicehost {

enum : size_t {
  // One text of a request, terminator not counted: as much as a frame holds beside its length. A
  // request whose texts together do not fit a frame is refused by the proxy (-11).
  MAX_TEXT_UNITS = (MAX_FRAME_PAYLOAD - 4) / 2,
  MAX_NAMES_UNITS = 1u << 17,  // a names buffer; a larger capacity is given to the service as this
  HANDLE_LIST_UNITS = 32,      // HANDLE_LIST_CAPACITY of service_api.h
  STATISTICS_FIELDS = 6,
};

inline uintptr_t IntArgument(int value) { return static_cast<uintptr_t>(static_cast<intptr_t>(value)); }
inline int ArgumentInt(uintptr_t value) { return static_cast<int>(static_cast<intptr_t>(value)); }
template <typename T>
uintptr_t PointerArgument(T* pointer) {
  return reinterpret_cast<uintptr_t>(pointer);
}

// Proxy side. False when a value does not fit the channel (a text longer than MAX_TEXT_UNITS); the
// caller refuses a request longer than a frame as well.
bool EncodeRequest(const OperationRow& row, const uintptr_t* args, MessageWriter* out);
// Writes the reply's out values through the pointers in `args`. False, with nothing written, when the
// reply does not match the request.
bool DecodeReply(const OperationRow& row, const uintptr_t* args, const std::vector<uint8_t>& reply, int* status);

// Host side: the in values of one request, in storage of its own, and the arguments pointing into it.
class HostCall {
 public:
  HostCall() = default;
  HostCall(const HostCall&) = delete;
  HostCall& operator=(const HostCall&) = delete;
  // The texts (passwords among them) are wiped.
  ~HostCall();

  // False when the request does not match the row (a cut value, a length beyond its bound, bytes left).
  bool Decode(const OperationRow& row, const std::vector<uint8_t>& request, uintptr_t window);
  const uintptr_t* args() const { return args_; }
  void EncodeReply(int status, MessageWriter* out) const;

 private:
  const OperationRow* row_ = nullptr;
  uintptr_t args_[MAX_OPERATION_PARAMS] = {};
  bool present_[MAX_OPERATION_PARAMS] = {};
  int32_t ints_[MAX_OPERATION_PARAMS] = {};
  std::vector<uint16_t> units_[MAX_OPERATION_PARAMS];  // texts with their terminator, names buffers
  int32_t list_[HANDLE_LIST_UNITS] = {};
  int32_t statistics_[STATISTICS_FIELDS] = {};
};

// Calls `function` (an operation of `row`'s arity, WINAPI) with `args`.
int InvokeOperation(const OperationRow& row, void* function, const uintptr_t* args);

}  // namespace servicehost

#endif  // SERVICEHOST_CHANNEL_OPERATION_CODEC_H

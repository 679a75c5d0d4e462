#include "operation_codec.h"

#include <windows.h>

#include <string.h>

#include "wipe.h"

namespace servicehost {

namespace {

size_t TextLength(const uint16_t* text, size_t limit) {
  size_t units = 0;
  while (units <= limit && text[units] != 0) ++units;
  return units;
}

// The units of the names buffer at parameter `i`: its capacity (the next parameter), within bounds.
size_t NamesUnits(const OperationRow& row, const uintptr_t* args, int i) {
  if (i + 1 >= row.arity || row.params[i + 1] != PARAM_CAPACITY) return 0;
  const int capacity = ArgumentInt(args[i + 1]);
  if (capacity <= 0) return 0;
  return static_cast<size_t>(capacity) < MAX_NAMES_UNITS ? static_cast<size_t>(capacity) : MAX_NAMES_UNITS;
}

}  // namespace

bool EncodeRequest(const OperationRow& row, const uintptr_t* args, MessageWriter* out) {
  for (int i = 0; i < row.arity; ++i) {
    const uintptr_t arg = args[i];
    switch (row.params[i]) {
      case PARAM_NONE:
      case PARAM_WINDOW: break;
      case PARAM_INT:
      case PARAM_CAPACITY: out->I32(ArgumentInt(arg)); break;
      case PARAM_TEXT: {
        const uint16_t* text = reinterpret_cast<const uint16_t*>(arg);
        const size_t units = text == nullptr ? 0 : TextLength(text, MAX_TEXT_UNITS);
        if (units > MAX_TEXT_UNITS) return false;
        out->Units(text, static_cast<int32_t>(units));
        break;
      }
      case PARAM_INT_INOUT:
        out->U8(arg != 0);
        if (arg != 0) out->I32(*reinterpret_cast<const int*>(arg));
        break;
      case PARAM_HANDLE_LIST:
        out->U8(arg != 0);
        for (size_t k = 0; arg != 0 && k < HANDLE_LIST_UNITS; ++k) out->I32(reinterpret_cast<const int*>(arg)[k]);
        break;
      case PARAM_STATISTICS:
        out->U8(arg != 0);
        for (size_t k = 0; arg != 0 && k < STATISTICS_FIELDS; ++k) {
          int32_t field;
          memcpy(&field, reinterpret_cast<const uint8_t*>(arg) + 4 * k, 4);
          out->I32(field);
        }
        break;
      case PARAM_NAMES: {
        const uint16_t* buffer = reinterpret_cast<const uint16_t*>(arg);
        out->U8(buffer != nullptr);
        if (buffer == nullptr) break;
        const size_t units = NamesUnits(row, args, i);
        out->I32(static_cast<int32_t>(units));
        for (size_t k = 0; k < units; ++k) {
          out->U8(static_cast<uint8_t>(buffer[k]));
          out->U8(static_cast<uint8_t>(buffer[k] >> 8));
        }
        break;
      }
    }
  }
  return true;
}

bool DecodeReply(const OperationRow& row, const uintptr_t* args, const std::vector<uint8_t>& reply, int* status) {
  // Read completely first, written only when everything matched.
  MessageReader in(reply);
  const int32_t result = in.I32();
  int32_t ints[MAX_OPERATION_PARAMS] = {};
  int32_t list[HANDLE_LIST_UNITS];
  int32_t statistics[STATISTICS_FIELDS];
  std::vector<uint16_t> names;
  int namesAt = -1;
  for (int i = 0; i < row.arity; ++i) {
    if (args[i] == 0) continue;
    switch (row.params[i]) {
      case PARAM_INT_INOUT: ints[i] = in.I32(); break;
      case PARAM_HANDLE_LIST:
        for (int32_t& v : list) v = in.I32();
        break;
      case PARAM_STATISTICS:
        for (int32_t& v : statistics) v = in.I32();
        break;
      case PARAM_NAMES:
        names.resize(NamesUnits(row, args, i));
        if (!in.FixedUnits(names.data(), names.size())) return false;
        namesAt = i;
        break;
      default: break;
    }
  }
  if (!in.Done()) return false;
  for (int i = 0; i < row.arity; ++i) {
    if (args[i] == 0) continue;
    switch (row.params[i]) {
      case PARAM_INT_INOUT: *reinterpret_cast<int*>(args[i]) = ints[i]; break;
      case PARAM_HANDLE_LIST: memcpy(reinterpret_cast<void*>(args[i]), list, sizeof list); break;
      case PARAM_STATISTICS: memcpy(reinterpret_cast<void*>(args[i]), statistics, sizeof statistics); break;
      default: break;
    }
  }
  if (namesAt >= 0 && !names.empty()) memcpy(reinterpret_cast<void*>(args[namesAt]), names.data(), 2 * names.size());
  *status = result;
  return true;
}

HostCall::~HostCall() {
  for (std::vector<uint16_t>& units : units_) WipeBytes(units.data(), 2 * units.size());
}

bool HostCall::Decode(const OperationRow& row, const std::vector<uint8_t>& request, uintptr_t window) {
  row_ = &row;
  MessageReader in(request);
  int namesAt = -1;
  for (int i = 0; i < row.arity; ++i) {
    present_[i] = false;
    args_[i] = 0;
    switch (row.params[i]) {
      case PARAM_NONE: break;
      case PARAM_WINDOW: args_[i] = window; break;
      case PARAM_INT:
      case PARAM_CAPACITY:
        ints_[i] = in.I32();
        args_[i] = IntArgument(ints_[i]);
        break;
      case PARAM_TEXT: {
        bool isNull = false;
        if (!in.Units(&units_[i], &isNull, MAX_TEXT_UNITS)) return false;
        if (isNull) break;
        units_[i].push_back(0);
        present_[i] = true;
        args_[i] = PointerArgument(units_[i].data());
        break;
      }
      case PARAM_INT_INOUT:
        present_[i] = in.U8() != 0;
        if (present_[i]) ints_[i] = in.I32();
        if (present_[i]) args_[i] = PointerArgument(&ints_[i]);
        break;
      case PARAM_HANDLE_LIST:
        present_[i] = in.U8() != 0;
        for (size_t k = 0; present_[i] && k < HANDLE_LIST_UNITS; ++k) list_[k] = in.I32();
        if (present_[i]) args_[i] = PointerArgument(list_);
        break;
      case PARAM_STATISTICS:
        present_[i] = in.U8() != 0;
        for (size_t k = 0; present_[i] && k < STATISTICS_FIELDS; ++k) statistics_[k] = in.I32();
        if (present_[i]) args_[i] = PointerArgument(statistics_);
        break;
      case PARAM_NAMES: {
        present_[i] = in.U8() != 0;
        if (!present_[i]) break;
        const int32_t units = in.I32();
        if (!in.ok() || units < 0 || static_cast<size_t>(units) > MAX_NAMES_UNITS) return false;
        // One unit more than the service may write, so that even a capacity of 0 has an address.
        units_[i].assign(static_cast<size_t>(units) + 1, 0);
        if (!in.FixedUnits(units_[i].data(), static_cast<size_t>(units))) return false;
        args_[i] = PointerArgument(units_[i].data());
        namesAt = i;
        break;
      }
    }
  }
  if (!in.Done()) return false;
  // The service is given no more capacity than the buffer that crossed.
  if (namesAt >= 0 && namesAt + 1 < row.arity && row.params[namesAt + 1] == PARAM_CAPACITY) {
    const size_t units = units_[namesAt].size() - 1;
    if (ints_[namesAt + 1] > 0 && static_cast<size_t>(ints_[namesAt + 1]) > units) {
      args_[namesAt + 1] = IntArgument(static_cast<int>(units));
    }
  }
  return true;
}

void HostCall::EncodeReply(int status, MessageWriter* out) const {
  out->I32(status);
  for (int i = 0; i < row_->arity; ++i) {
    if (!present_[i]) continue;
    switch (row_->params[i]) {
      case PARAM_INT_INOUT: out->I32(ints_[i]); break;
      case PARAM_HANDLE_LIST:
        for (int32_t v : list_) out->I32(v);
        break;
      case PARAM_STATISTICS:
        for (int32_t v : statistics_) out->I32(v);
        break;
      case PARAM_NAMES:
        for (size_t k = 0; k + 1 < units_[i].size(); ++k) {
          out->U8(static_cast<uint8_t>(units_[i][k]));
          out->U8(static_cast<uint8_t>(units_[i][k] >> 8));
        }
        break;
      default: break;
    }
  }
}

int InvokeOperation(const OperationRow& row, void* function, const uintptr_t* a) {
  // Every parameter of the service's operations is an int or a pointer, each one argument slot wide in
  // the calling convention, so a call through uintptr_t slots of the right count is the same call.
  typedef int(WINAPI * Fn0)();
  typedef int(WINAPI * Fn1)(uintptr_t);
  typedef int(WINAPI * Fn2)(uintptr_t, uintptr_t);
  typedef int(WINAPI * Fn3)(uintptr_t, uintptr_t, uintptr_t);
  typedef int(WINAPI * Fn4)(uintptr_t, uintptr_t, uintptr_t, uintptr_t);
  switch (row.arity) {
    case 0: return reinterpret_cast<Fn0>(function)();
    case 1: return reinterpret_cast<Fn1>(function)(a[0]);
    case 2: return reinterpret_cast<Fn2>(function)(a[0], a[1]);
    case 3: return reinterpret_cast<Fn3>(function)(a[0], a[1], a[2]);
    default: return reinterpret_cast<Fn4>(function)(a[0], a[1], a[2], a[3]);
  }
}

}  // namespace servicehost

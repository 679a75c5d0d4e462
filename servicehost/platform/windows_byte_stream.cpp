#include <stdlib.h>

#include "windows_channel.h"

namespace servicehost {

PipeStream::~PipeStream() {
  if (read_ != nullptr) CloseHandle(read_);
  CloseWriting();
}

long PipeStream::Read(void* buffer, size_t capacity) {
  DWORD got = 0;
  const DWORD want = capacity > (1u << 30) ? (1u << 30) : static_cast<DWORD>(capacity);
  if (!ReadFile(read_, buffer, want, &got, nullptr)) {
    return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
  }
  return static_cast<long>(got);
}

bool PipeStream::WriteAll(const void* bytes, size_t length) {
  std::lock_guard<std::mutex> lock(writeMutex_);
  const char* p = static_cast<const char*>(bytes);
  while (length > 0) {
    if (write_ == nullptr) return false;
    DWORD wrote = 0;
    const DWORD chunk = length > (1u << 30) ? (1u << 30) : static_cast<DWORD>(length);
    if (!WriteFile(write_, p, chunk, &wrote, nullptr) || wrote == 0) return false;
    p += wrote;
    length -= wrote;
  }
  return true;
}

void PipeStream::CloseWriting() {
  std::lock_guard<std::mutex> lock(writeMutex_);
  if (write_ != nullptr) CloseHandle(write_);
  write_ = nullptr;
}

std::unique_ptr<ByteStream> OpenInheritedChannel(const std::vector<std::string>& arguments, std::string* error) {
  if (arguments.size() != 2) {
    *error = "--channel needs two pipe handles";
    return nullptr;
  }
  HANDLE handles[2];
  for (int i = 0; i < 2; ++i) {
    char* end = nullptr;
    const unsigned long long value = strtoull(arguments[i].c_str(), &end, 10);
    DWORD flags = 0;
    handles[i] = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value));
    if (end == arguments[i].c_str() || *end != 0 || !GetHandleInformation(handles[i], &flags)) {
      *error = "--channel " + arguments[i] + " names no handle";
      return nullptr;
    }
    // Nothing this process starts inherits the channel.
    SetHandleInformation(handles[i], HANDLE_FLAG_INHERIT, 0);
  }
  return std::make_unique<PipeStream>(handles[0], handles[1]);
}

}  // namespace servicehost

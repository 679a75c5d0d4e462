#include <stdlib.h>

#include "windows_channel.h"

namespace servicehost {

namespace {

// The proxy posts the channel as soon as the host's queue exists; this bounds only a broken start.
constexpr ULONGLONG kChannelWaitMs = 60000;

}  // namespace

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
  if (arguments.size() != 1 || arguments[0] != kChannelByMessage) {
    *error = std::string("--channel needs the word ") + kChannelByMessage;
    return nullptr;
  }
  // The first call of a message function makes this thread's queue; the proxy posts once it exists.
  MSG message{};
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  const ULONGLONG end = GetTickCount64() + kChannelWaitMs;
  for (;;) {
    if (PeekMessageW(&message, reinterpret_cast<HWND>(-1), kChannelMessage, kChannelMessage, PM_REMOVE)) break;
    const ULONGLONG now = GetTickCount64();
    if (now >= end) {
      *error = "no channel arrived";
      return nullptr;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_POSTMESSAGE);
  }
  HANDLE handles[2] = {reinterpret_cast<HANDLE>(message.wParam), reinterpret_cast<HANDLE>(message.lParam)};
  for (HANDLE handle : handles) {
    // A message any process could post names handles of this process: only pipes are taken.
    if (GetFileType(handle) != FILE_TYPE_PIPE) {
      *error = "the channel's message names no pipe";
      return nullptr;
    }
    // Nothing this process starts inherits the channel.
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
  }
  return std::make_unique<PipeStream>(handles[0], handles[1]);
}

}  // namespace servicehost

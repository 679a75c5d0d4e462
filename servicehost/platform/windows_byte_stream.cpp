#include <stdlib.h>

#include "windows_channel.h"

namespace servicehost {

namespace {

// The wait for the channel's message, in milliseconds, as the proxy gives it (0: no limit; a host whose
// proxy's process ends is ended with it by the job). False for any other text.
bool ParseWait(const std::string& text, ULONGLONG* ms) {
  if (text.empty() || text.size() > 10) return false;
  ULONGLONG value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<ULONGLONG>(c - '0');
  }
  if (value > 0xFFFFFFFFull) return false;
  *ms = value;
  return true;
}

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
  ULONGLONG waitMs = 0;
  if (arguments.size() != 2 || arguments[0] != kChannelByMessage || !ParseWait(arguments[1], &waitMs)) {
    *error = std::string("--channel needs the word ") + kChannelByMessage + " and the milliseconds to wait for it";
    return nullptr;
  }
  // The first call of a message function makes this thread's queue; the proxy posts once it exists.
  MSG message{};
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    if (PeekMessageW(&message, reinterpret_cast<HWND>(-1), kChannelMessage, kChannelMessage, PM_REMOVE)) break;
    const ULONGLONG waited = GetTickCount64() - start;
    if (waitMs != 0 && waited >= waitMs) {
      *error = "no channel arrived within " + std::to_string(waitMs) + " ms";
      return nullptr;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, waitMs == 0 ? INFINITE : static_cast<DWORD>(waitMs - waited),
                              QS_POSTMESSAGE);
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

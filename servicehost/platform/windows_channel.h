// The Windows channel end (windows_byte_stream.cpp), shared with the process start
// (windows_host_process.cpp): two anonymous pipes, one for each direction.
#ifndef SERVICEHOST_PLATFORM_WINDOWS_CHANNEL_H
#define SERVICEHOST_PLATFORM_WINDOWS_CHANNEL_H

#include <windows.h>

#include <mutex>

#include "byte_stream.h"

namespace servicehost {

class PipeStream : public ByteStream {
 public:
  PipeStream(HANDLE readEnd, HANDLE writeEnd) : read_(readEnd), write_(writeEnd) {}
  ~PipeStream() override;
  long Read(void* buffer, size_t capacity) override;
  bool WriteAll(const void* bytes, size_t length) override;
  void CloseWriting() override;

 private:
  HANDLE read_;
  std::mutex writeMutex_;  // guards write_ against CloseWriting during a write
  HANDLE write_;
};

// The message that hands the host its two channel ends (wParam: the read end, lParam: the write end),
// posted to the main thread of a host started with no handle inherited: the ends are duplicated into it,
// so no other process's start can inherit them, and the host takes them only if both are pipes.
constexpr UINT kChannelMessage = WM_APP + 0x148;
// The channel's first argument, which says the ends come in that message; the second is how many
// milliseconds the host waits for it (0: no limit), the proxy's deadline for the start.
constexpr const char* kChannelByMessage = "message";

}  // namespace servicehost

#endif  // SERVICEHOST_PLATFORM_WINDOWS_CHANNEL_H

// Writes the channel fuzz target's seed inputs into a folder: every valid frame of channel_streams.h,
// fed whole and byte by byte, and each side's frames one after another as one stream.
#include <cstdio>
#include <fstream>
#include <string>

#include "channel_streams.h"

namespace {

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  int written = 0;
  std::vector<uint8_t> streams[2] = {{0, 7}, {1, 7}};
  for (const channel_fuzz::ValidFrame& frame : channel_fuzz::ValidFrames()) {
    for (const size_t piece : {0, 1}) {
      std::string name = "frame-" + std::to_string(written);
      if (!Write(folder + "/" + name, channel_fuzz::AsFuzzInput(frame, piece))) {
        std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), name.c_str());
        return 1;
      }
      ++written;
    }
    std::vector<uint8_t>& stream = streams[frame.side == channel_fuzz::Side::PROXY ? 1 : 0];
    stream.insert(stream.end(), frame.bytes.begin(), frame.bytes.end());
  }
  if (!Write(folder + "/host-stream", streams[0]) || !Write(folder + "/proxy-stream", streams[1])) {
    std::fprintf(stderr, "cannot write the streams into %s\n", folder.c_str());
    return 1;
  }
  std::printf("%d seed inputs written to %s\n", written + 2, folder.c_str());
  return 0;
}

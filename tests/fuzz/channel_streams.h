// The service host's channel as each side reads it, for the channel's fuzz target and its replay test:
// a byte stream is cut into frames (fed in pieces of a given size) and each frame's payload goes to the
// decoder the receiving side uses for its kind. What is checked is what the channel promises: a frame
// that comes out is exactly the bytes it was cut from, a stream that ends inside a frame is CUT, and a
// reply that fails to decode writes nothing to the caller's memory. A read past the bytes given is
// AddressSanitizer's to report (every payload lies in storage of exactly its size).
#ifndef LUMAPIJ_TESTS_FUZZ_CHANNEL_STREAMS_H
#define LUMAPIJ_TESTS_FUZZ_CHANNEL_STREAMS_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace channel_fuzz {

enum class Side {
  HOST,   // frames the host reads: requests, trace lines, goodbye
  PROXY,  // frames the proxy reads: hello, replies, control replies, events, trace levels, the end of
          // the host's session, goodbye
};

// Decodes `size` bytes as the stream `side` reads, fed in pieces of `piece` bytes (0: all at once).
// Empty when every check held, else what failed.
std::string ReadStream(Side side, const uint8_t* data, size_t size, size_t piece);

// Whether the side that reads `frame` takes its payload (a goodbye: when empty).
bool Accepts(Side side, const std::vector<uint8_t>& frameBytes);

// The fuzz input: byte 0 bit 0 the side (1: the proxy's), byte 1 the piece size, the rest the stream.
std::string ReadFuzzInput(const uint8_t* data, size_t size);

struct ValidFrame {
  std::string name;
  Side side;                   // the side that reads it
  std::vector<uint8_t> bytes;  // one whole frame
};
// One well-formed frame of each kind each side reads: a request of every operation (texts given and
// null), the reply of each, the hello (loaded and not), an event record, a trace line and level, the end
// of the host's session.
std::vector<ValidFrame> ValidFrames();
// The same as fuzz inputs (side and piece size in front), for the seed corpus.
std::vector<uint8_t> AsFuzzInput(const ValidFrame& frame, size_t piece);

}  // namespace channel_fuzz

#endif  // LUMAPIJ_TESTS_FUZZ_CHANNEL_STREAMS_H

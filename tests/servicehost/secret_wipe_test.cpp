// A password given to eLogon, eAuthenticate and eChangePassword through the host is, once the calls have
// returned, in neither process's memory: not in the proxy's request and frame buffers, not in the host's
// receive buffers, decoded texts or replies (the stand-in wipes its own copies when its log is reset).
// Each process's readable memory is read through /proc/<pid>/mem and searched for the password's UTF-16
// and UTF-8 bytes. The password is made at run time and searched for in a masked form, so that this
// program's own needle is not a copy of it. Only on the development host, which has /proc.
#include <fcntl.h>
#include <unistd.h>

#include <stdio.h>
#include <string.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "channel/wipe.h"
#include "service_host_fixture.h"

namespace servicehost_test {
namespace {

constexpr uint8_t kMask = 0xA5;
constexpr size_t kUnits = 40;
// The part searched for: the middle of the text, clear of the 16 bytes an allocator writes into the
// start of a block it frees.
constexpr size_t kFirst = 12, kLast = 36;

// Where a masked needle was found: the mapping's line of /proc/<pid>/maps and the offset in it.
std::string FindMasked(pid_t pid, const std::vector<uint8_t>& masked) {
  const std::string proc = "/proc/" + std::to_string(pid);
  FILE* maps = fopen((proc + "/maps").c_str(), "r");
  const int mem = open((proc + "/mem").c_str(), O_RDONLY);
  if (maps == nullptr || mem < 0) {
    if (maps != nullptr) fclose(maps);
    if (mem >= 0) close(mem);
    return "cannot read the memory of " + proc;
  }
  std::string found;
  std::vector<uint8_t> chunk(1u << 20);
  char line[4096];
  const uint8_t first = static_cast<uint8_t>(masked[0] ^ kMask);
  while (found.empty() && fgets(line, sizeof line, maps) != nullptr) {
    unsigned long start = 0, end = 0;
    char perms[8] = {};
    if (sscanf(line, "%lx-%lx %7s", &start, &end, perms) != 3 || perms[0] != 'r') continue;
    if (strstr(line, "[vvar]") != nullptr || strstr(line, "[vsyscall]") != nullptr) continue;
    for (unsigned long at = start; at < end && found.empty();) {
      const size_t want = static_cast<size_t>(end - at < chunk.size() ? end - at : chunk.size());
      const ssize_t n = pread(mem, chunk.data(), want, static_cast<off_t>(at));
      if (n <= 0) break;  // a mapping the kernel does not let us read (a guard page)
      const size_t got = static_cast<size_t>(n);
      for (size_t i = 0; i + masked.size() <= got; ++i) {
        const void* hit = memchr(chunk.data() + i, first, got - masked.size() + 1 - i);
        if (hit == nullptr) break;
        i = static_cast<size_t>(static_cast<const uint8_t*>(hit) - chunk.data());
        size_t k = 1;
        while (k < masked.size() && (chunk[i + k] ^ kMask) == masked[k]) ++k;
        if (k == masked.size()) {
          found = std::string(line, strcspn(line, "\n")) + " at offset " + std::to_string(at + i - start);
          break;
        }
      }
      // Overlapping, so that a copy across two chunks is seen.
      at += got > masked.size() ? got - masked.size() + 1 : got;
    }
  }
  servicehost::WipeBytes(chunk.data(), chunk.size());
  fclose(maps);
  close(mem);
  return found;
}

const WCHAR* W(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }

class SecretWipe : public ServiceHostTest {};

#ifdef LUMAPIJ_TEST_INSTRUMENTED
constexpr bool kInstrumented = true;
#else
constexpr bool kInstrumented = false;
#endif

TEST_F(SecretWipe, APasswordThroughTheHostIsInNeitherProcessAfterTheCall) {
  if (kInstrumented) GTEST_SKIP() << "a sanitizer's shadow memory is too large to search; the plain build searches";
  const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  printf("seed %u\n", seed);
  std::mt19937 random(seed);
  // Letters and digits: the same bytes in UTF-8 as in ASCII; an "é" in front, out of the searched part.
  static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
  // On the heap, wiped below: a local array may leave copies in the stack's spill slots.
  const std::unique_ptr<char16_t[]> block(new char16_t[kUnits + 1]);
  char16_t* const password = block.get();
  password[0] = u'\u00e9';
  for (size_t i = 1; i < kUnits; ++i) password[i] = static_cast<char16_t>(kAlphabet[random() % (sizeof kAlphabet - 1)]);
  password[kUnits] = 0;
  std::vector<uint8_t> utf16, utf8;
  for (size_t i = kFirst; i < kLast; ++i) {
    utf16.push_back(static_cast<uint8_t>(password[i] ^ kMask));
    utf16.push_back(static_cast<uint8_t>((password[i] >> 8) ^ kMask));
    utf8.push_back(static_cast<uint8_t>(password[i] ^ kMask));
  }
  // The functions called after the password crossed are bound before (ctest runs this program with
  // LD_BIND_NOW as well): the dynamic linker's lazy binding saves the vector registers on the stack, and
  // they may still hold the last bytes a copy moved, which no buffer keeps.
  const pid_t host = static_cast<pid_t>(lumapihost_process_id());
  ASSERT_NE(0, host);
  std::vector<uint8_t> nothing(utf16.size(), 0);
  FindMasked(getpid(), nothing);
  const WCHAR* secret = reinterpret_cast<const WCHAR*>(password);
  EXPECT_EQ(STATUS_SUCCESS, eLogon(W(u"user"), secret, W(u"domain"), W(u"token")));
  EXPECT_EQ(STATUS_SUCCESS, eAuthenticate(W(u"user"), secret));
  EXPECT_EQ(STATUS_SUCCESS, eChangePassword(secret, secret));
  ASSERT_TRUE(remote_standin::Reset());
  volatile char16_t* wipe = password;
  for (size_t i = 0; i <= kUnits; ++i) wipe[i] = 0;

  ASSERT_EQ(host, static_cast<pid_t>(lumapihost_process_id()));
  // This process first: what is read of the host's memory lands in this one's.
  for (const auto& needle : {std::make_pair("UTF-16", &utf16), std::make_pair("UTF-8", &utf8)}) {
    EXPECT_EQ("", FindMasked(getpid(), *needle.second)) << "the password's " << needle.first << " bytes in the proxy's process";
  }
  for (const auto& needle : {std::make_pair("UTF-16", &utf16), std::make_pair("UTF-8", &utf8)}) {
    EXPECT_EQ("", FindMasked(host, *needle.second)) << "the password's " << needle.first << " bytes in the host";
  }
}

}  // namespace
}  // namespace servicehost_test

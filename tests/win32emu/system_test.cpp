// The system version and IPv4 address text.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "test_support.h"

namespace win32emu_test {
namespace {

TEST(SystemVersionTest, ReportsAnNtVersion) {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
  EXPECT_GE(info.dwMajorVersion, 5u);
  EXPECT_LT(info.dwMajorVersion, 11u);
  EXPECT_GT(info.dwBuildNumber, 0u);
}

TEST(SystemVersionTest, RefusesAStructureOfTheWrongSize) {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = 10;
  SetLastError(0);
  EXPECT_FALSE(GetVersionExA(&info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

in_addr Address(unsigned char b1, unsigned char b2, unsigned char b3, unsigned char b4) {
  in_addr address;
  address.S_un.S_un_b.s_b1 = b1;
  address.S_un.S_un_b.s_b2 = b2;
  address.S_un.S_un_b.s_b3 = b3;
  address.S_un.S_un_b.s_b4 = b4;
  return address;
}

TEST(InetNtoaTest, WritesTheOctetsFromTheLowestAddressOn) {
  struct Case {
    unsigned char bytes[4];
    const char* text;
  };
  const Case cases[] = {{{192, 168, 1, 10}, "192.168.1.10"},
                        {{0, 0, 0, 0}, "0.0.0.0"},
                        {{255, 255, 255, 255}, "255.255.255.255"},
                        {{10, 0, 200, 7}, "10.0.200.7"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(inet_ntoa(Address(c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3])), c.text);
    // The same address written through s_addr: its bytes in memory order.
    in_addr viaWord;
    std::memcpy(&viaWord.s_addr, c.bytes, 4);
    EXPECT_STREQ(inet_ntoa(viaWord), c.text);
  }
}

TEST(InetNtoaTest, EveryOctetValueInEveryPosition) {
  for (unsigned v = 0; v <= 255; ++v) {
    const unsigned char octets[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(255 - v),
                                     static_cast<unsigned char>((v * 7) % 256), static_cast<unsigned char>(v / 2)};
    std::string expected;
    for (int i = 0; i < 4; ++i) expected += (i > 0 ? "." : "") + std::to_string(octets[i]);
    ASSERT_STREQ(inet_ntoa(Address(octets[0], octets[1], octets[2], octets[3])), expected.c_str());
  }
}

TEST(InetNtoaTest, EachThreadHasItsOwnBuffer) {
  const char* mine = inet_ntoa(Address(1, 2, 3, 4));
  std::string theirs;
  std::thread other([&] { theirs = inet_ntoa(Address(5, 6, 7, 8)); });
  other.join();
  EXPECT_EQ(theirs, "5.6.7.8");
  EXPECT_STREQ(mine, "1.2.3.4");
}

}  // namespace
}  // namespace win32emu_test

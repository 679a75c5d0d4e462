// The table of record addresses that the proxy and the development service keep: whatever the order of insertions and removals, and
// however the addresses crowd onto the same slots, it answers as a map does, grows without losing an
// entry, and stays reachable across the end of its slots.
#include <gtest/gtest.h>

#include <stdio.h>

#include <chrono>
#include <map>
#include <random>
#include <vector>

#include "common/address_table.h"

namespace {

// Addresses as the allocator hands them out (16-byte steps), a few of them: the table fills, empties
// and refills while the same slots are fought over.
std::vector<const void*> Addresses(size_t count, uintptr_t step) {
  std::vector<const void*> addresses;
  for (size_t i = 1; i <= count; ++i) addresses.push_back(reinterpret_cast<const void*>(0x10000 + i * step));
  return addresses;
}

TEST(AddressTable, AnswersAsAMapWhateverTheOrder) {
  const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  printf("seed %u\n", seed);
  struct Case {
    const char* name;
    size_t addresses;
    uintptr_t step;
  };
  const Case cases[] = {
      {"fewer than the first slots", 300, 16},
      {"enough to grow several times", 5000, 16},
      {"far apart", 3000, 4096},
      {"the copies of a bridge that holds many", 40000, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(seed);
    const std::vector<const void*> addresses = Addresses(c.addresses, c.step);
    AddressTable<int> table;
    std::map<const void*, int> expected;
    for (int step = 0; step < 200000; ++step) {
      const void* address = addresses[random() % addresses.size()];
      switch (random() % 3) {
        case 0:
          table.Put(address, step);
          expected[address] = step;
          break;
        case 1:
          ASSERT_EQ(expected.erase(address) == 1, table.Remove(address)) << "seed " << seed << " step " << step;
          break;
        default: {
          const int* found = table.Find(address);
          const auto want = expected.find(address);
          ASSERT_EQ(want != expected.end(), found != nullptr) << "seed " << seed << " step " << step;
          if (found != nullptr) {
            ASSERT_EQ(want->second, *found) << "seed " << seed;
          }
        }
      }
      ASSERT_EQ(expected.size(), table.size());
    }
    // Every entry is still found after the last removal, and nothing else is.
    size_t visited = 0;
    table.ForEach([&](const void* address, int& value) {
      ++visited;
      EXPECT_EQ(expected.at(address), value);
    });
    EXPECT_EQ(expected.size(), visited);
    for (const auto& entry : expected) EXPECT_TRUE(table.Remove(entry.first));
    EXPECT_EQ(0u, table.size());
    for (const void* address : addresses) EXPECT_EQ(nullptr, table.Find(address));
  }
}

TEST(AddressTable, NullIsNeverAnEntry) {
  AddressTable<int> table;
  EXPECT_EQ(nullptr, table.Find(nullptr));
  EXPECT_FALSE(table.Remove(nullptr));
}

}  // namespace

#include "allocator_hooks.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Fixed storage: the hooks must not allocate while they record.
constexpr size_t kReleasesKept = 4096;
allocator_hooks::ReleasedBlock g_releases[kReleasesKept];
std::atomic<size_t> g_releaseCount{0};
std::atomic<bool> g_watching{false};

std::atomic<bool> g_armed{false};
std::atomic<int> g_succeedBeforeFailing{0};
std::atomic<int> g_failures{0};

// Each block starts with a header that holds its size, so that a release can look at all of it.
constexpr size_t kHeader = alignof(std::max_align_t) > sizeof(size_t) ? alignof(std::max_align_t) : sizeof(size_t);

void* Allocate(size_t size) noexcept {
  unsigned char* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &size, sizeof size);
  return block + kHeader;
}

bool ShouldFail() noexcept {
  if (!g_armed.load()) return false;
  if (g_succeedBeforeFailing.fetch_sub(1) > 0) return false;
  if (g_failures.fetch_sub(1) > 0) return true;
  g_armed = false;
  return false;
}

void ReleaseBlock(void* pointer) noexcept {
  if (pointer == nullptr) return;
  unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
  if (g_watching.load()) {
    size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    const unsigned char* bytes = static_cast<const unsigned char*>(pointer);
    const bool allZero = std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
    const size_t index = g_releaseCount.fetch_add(1);
    if (index < kReleasesKept) g_releases[index] = {pointer, allZero};
  }
  std::free(block);
}

}  // namespace

void* operator new[](size_t size) {
  void* pointer = Allocate(size);
  if (pointer == nullptr) throw std::bad_alloc();
  return pointer;
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return ShouldFail() ? nullptr : Allocate(size); }
void operator delete[](void* pointer) noexcept { ReleaseBlock(pointer); }
void operator delete[](void* pointer, size_t) noexcept { ReleaseBlock(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { ReleaseBlock(pointer); }

namespace allocator_hooks {

void StartWatching() {
  g_releaseCount = 0;
  g_watching = true;
}

std::vector<ReleasedBlock> StopWatching() {
  g_watching = false;
  const size_t count = std::min(g_releaseCount.load(), kReleasesKept);
  return std::vector<ReleasedBlock>(g_releases, g_releases + count);
}

const ReleasedBlock* LastReleaseOf(const std::vector<ReleasedBlock>& releases, std::intptr_t address) {
  const ReleasedBlock* last = nullptr;
  for (const ReleasedBlock& release : releases) {
    if (reinterpret_cast<std::intptr_t>(release.address) == address) last = &release;
  }
  return last;
}

void FailNothrowAllocations(int count, int after) {
  g_succeedBeforeFailing = after;
  g_failures = count;
  g_armed = true;
}

void Disarm() { g_armed = false; }

}  // namespace allocator_hooks

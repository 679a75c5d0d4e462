#include "program_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_throwingLeast{0};  // 0: unarmed
std::atomic<std::size_t> g_throwingMost{0};
std::atomic<int> g_nothrowAfter{-1};         // -1: unarmed
std::atomic<int> g_failed{0};

}  // namespace

// The plain form, to which the other throwing forms and the nothrow plain form come down. Every form of
// new and delete is replaced, on malloc() and free(), so that a runtime that intercepts the defaults
// (AddressSanitizer) never sees a block of one family given back to the other.
void* operator new(std::size_t size) {
  const std::size_t least = g_throwingLeast.load();
  if (least != 0 && size >= least && size <= g_throwingMost.load()) {
    ++g_failed;
    throw std::bad_alloc();
  }
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

// Straight to malloc, so that a buffer of the natives never meets the plain form's failures.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  const int after = g_nothrowAfter.load();
  if (after >= 0) {
    if (after == 0) {
      g_nothrowAfter = -1;
      ++g_failed;
      return nullptr;
    }
    g_nothrowAfter = after - 1;
  }
  return std::malloc(size == 0 ? 1 : size);
}

namespace program_allocator {

void FailThrowingBetween(std::size_t least, std::size_t most) {
  g_throwingMost = most;
  g_throwingLeast = least;
}
void FailNothrowAfter(int after) { g_nothrowAfter = after; }

int Disarm() {
  g_throwingLeast = 0;
  g_nothrowAfter = -1;
  return g_failed.exchange(0);
}

}  // namespace program_allocator

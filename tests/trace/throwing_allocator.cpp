#include "throwing_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace {

std::atomic<bool> armed{false};

}  // namespace

namespace throwing_allocator {

void Arm() { armed = true; }
void Disarm() { armed = false; }

}  // namespace throwing_allocator

// Every form comes down to malloc() and free(), so that a runtime that intercepts the defaults
// (AddressSanitizer) never sees a block of one family given back to the other.
void* operator new(std::size_t size) {
  // Once: making the exception allocates too.
  if (armed.exchange(false)) throw std::length_error("allocation made to throw");
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

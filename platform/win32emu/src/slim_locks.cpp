// Slim reader/writer locks, the exclusive side: AcquireSRWLockExclusive, TryAcquireSRWLockExclusive,
// ReleaseSRWLockExclusive. The lock is its own pointer-sized word (0 free, 1 held, 2 held with threads
// waiting), changed with atomic operations only, so a zero-filled lock works before any code runs; a
// waiting thread sleeps in the kernel (futex) rather than spinning. The acquire and release orderings
// are those of a mutex, which also lets ThreadSanitizer see what the lock protects.
#include <windows.h>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdint.h>

namespace {

enum : uintptr_t { kFree = 0, kHeld = 1, kHeldWithWaiters = 2 };

uintptr_t* Word(PSRWLOCK lock) { return reinterpret_cast<uintptr_t*>(&lock->Ptr); }

// The futex is the word's first 32 bits: the low half on this little-endian host, where the three
// states live.
int* FutexOf(PSRWLOCK lock) { return reinterpret_cast<int*>(&lock->Ptr); }

void WaitForRelease(PSRWLOCK lock) {
  syscall(SYS_futex, FutexOf(lock), FUTEX_WAIT_PRIVATE, static_cast<int>(kHeldWithWaiters), nullptr, nullptr, 0);
}

void WakeOne(PSRWLOCK lock) { syscall(SYS_futex, FutexOf(lock), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0); }

}  // namespace

static_assert(sizeof(SRWLOCK) == sizeof(void*), "an SRWLOCK is one pointer, as on Windows");

extern "C" void WINAPI AcquireSRWLockExclusive(PSRWLOCK lock) {
  uintptr_t expected = kFree;
  if (__atomic_compare_exchange_n(Word(lock), &expected, kHeld, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED)) return;
  // Held: say that someone waits, and sleep until the word is free when we mark it.
  while (__atomic_exchange_n(Word(lock), kHeldWithWaiters, __ATOMIC_ACQUIRE) != kFree) WaitForRelease(lock);
}

extern "C" BOOLEAN WINAPI TryAcquireSRWLockExclusive(PSRWLOCK lock) {
  uintptr_t expected = kFree;
  return __atomic_compare_exchange_n(Word(lock), &expected, kHeld, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED) ? 1 : 0;
}

extern "C" void WINAPI ReleaseSRWLockExclusive(PSRWLOCK lock) {
  if (__atomic_exchange_n(Word(lock), kFree, __ATOMIC_RELEASE) == kHeldWithWaiters) WakeOne(lock);
}

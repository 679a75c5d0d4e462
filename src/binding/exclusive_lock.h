// Holds a slim lock exclusively for the owner's scope. The lock itself is made with SRWLOCK_INIT, a
// constant that needs no constructor at load, so it may live at namespace scope of a DLL, where an
// object with a constructor would run under the loader lock.
#ifndef LUMAPIJ_EXCLUSIVE_LOCK_H
#define LUMAPIJ_EXCLUSIVE_LOCK_H

#include <windows.h>

class ExclusiveLock {
 public:
  explicit ExclusiveLock(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
  ~ExclusiveLock() { ReleaseSRWLockExclusive(&lock_); }
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;

 private:
  SRWLOCK& lock_;
};

#endif  // LUMAPIJ_EXCLUSIVE_LOCK_H

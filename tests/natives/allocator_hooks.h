// The array forms of operator new and delete of this program, replaced so that a test can see each block
// as it is released and make the bridge's own allocations fail. The bridge, a shared library of the same
// process on the host, calls these too; a Windows DLL with its own runtime never would, so programs
// that use them run on the host only.
#ifndef LUMAPIJ_TESTS_NATIVES_ALLOCATOR_HOOKS_H
#define LUMAPIJ_TESTS_NATIVES_ALLOCATOR_HOOKS_H

#include <cstdint>
#include <vector>

namespace allocator_hooks {

// What was seen of a block as it was released.
struct ReleasedBlock {
  const void* address;
  bool allZero;  // every byte of the block was zero
};

// While watching, each release of an array block is recorded, oldest first.
void StartWatching();
std::vector<ReleasedBlock> StopWatching();

// The last recorded release of the block at `address`, or null (the same address may have been released
// before, by an earlier block that lay there).
const ReleasedBlock* LastReleaseOf(const std::vector<ReleasedBlock>& releases, std::intptr_t address);

// The next `count` array allocations of the nothrow form, after `after` that succeed, give null. Only
// while armed; Disarm() ends it.
void FailNothrowAllocations(int count, int after);
void Disarm();

}  // namespace allocator_hooks

#endif  // LUMAPIJ_TESTS_NATIVES_ALLOCATOR_HOOKS_H

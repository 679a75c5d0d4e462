// The allocation functions of this program, replaced so that a test can make them fail. Only code linked
// into the program calls them: the natives from the bridge's static archive, on either target (a DLL of
// its own, with its own runtime, never would). Nothing of this reaches the shipped library.
#ifndef LUMAPIJ_TESTS_NATIVES_PROGRAM_ALLOCATOR_H
#define LUMAPIJ_TESTS_NATIVES_PROGRAM_ALLOCATOR_H

#include <cstddef>

namespace program_allocator {

// While armed, every plain operator new (the one behind standard containers and streams) of `least`
// to `most` bytes throws std::bad_alloc.
void FailThrowingBetween(std::size_t least, std::size_t most);
// While armed, the nothrow array new that comes after `after` successful ones gives null.
void FailNothrowAfter(int after);
// Ends both; returns how many allocations were made to fail.
int Disarm();

}  // namespace program_allocator

#endif  // LUMAPIJ_TESTS_NATIVES_PROGRAM_ALLOCATOR_H

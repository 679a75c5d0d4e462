// The plain operator new of this program, replaced so that a test can make every allocation throw an
// exception that the bridge's code does not expect from it: std::length_error, what building a text
// that is too long throws. (A real operator new throws std::bad_alloc; this one stands for any
// exception that a constructor lets through.) Only code linked into the program calls it.
#ifndef LUMAPIJ_TESTS_TRACE_THROWING_ALLOCATOR_H
#define LUMAPIJ_TESTS_TRACE_THROWING_ALLOCATOR_H

namespace throwing_allocator {

// The next allocation throws.
void Arm();
void Disarm();

}  // namespace throwing_allocator

#endif  // LUMAPIJ_TESTS_TRACE_THROWING_ALLOCATOR_H

// A host's exit code in words, for each system's way of ending a process.
#include <gtest/gtest.h>

#include "exit_code_words.h"

namespace {

using servicehost::ExitCodeSystem;
using servicehost::ExitCodeWords;

// A row pairs an exit code with the system whose rules read it, since one number can mean
// different things: 137 is a SIGKILL under POSIX and a plain code under Windows.
struct WordsCase {
  // Signed, so a Windows status needs the cast: 0xC0000005 is held as -1073741819, which is how
  // the POSIX row expects it printed.
  int code;
  ExitCodeSystem system;
  const char* words;
};

// The POSIX rows above 128 are 128 plus a signal number, as 137 - 128 = 9; signal 40 covers one
// that is given by number without a name. -1 stands for a code that could not be learnt.
TEST(ExitCodeWords, EachCodeIsSaidAsItsSystemMeansIt) {
  const WordsCase cases[] = {
      {137, ExitCodeSystem::POSIX, "exit code 137: killed by signal 9, SIGKILL"},
      {139, ExitCodeSystem::POSIX, "exit code 139: killed by signal 11, SIGSEGV"},
      {134, ExitCodeSystem::POSIX, "exit code 134: killed by signal 6, SIGABRT"},
      {143, ExitCodeSystem::POSIX, "exit code 143: killed by signal 15, SIGTERM"},
      {128 + 40, ExitCodeSystem::POSIX, "exit code 168: killed by signal 40"},
      {137, ExitCodeSystem::WINDOWS, "exit code 137"},
      {static_cast<int>(0xC0000005u), ExitCodeSystem::WINDOWS, "exit code 0xC0000005: an access violation"},
      {static_cast<int>(0xC00000FDu), ExitCodeSystem::WINDOWS, "exit code 0xC00000FD: a stack overflow"},
      {static_cast<int>(0xC0000409u), ExitCodeSystem::WINDOWS,
       "exit code 0xC0000409: a fail-fast exit (a stack buffer overrun detected)"},
      {static_cast<int>(0xC0000005u), ExitCodeSystem::POSIX, "exit code -1073741819"},
      {0, ExitCodeSystem::POSIX, "exit code 0: the host ended as the proxy closed the channel"},
      {2, ExitCodeSystem::WINDOWS, "exit code 2: the host's command line named no channel"},
      {3, ExitCodeSystem::POSIX, "exit code 3: the service library was not found"},
      {4, ExitCodeSystem::WINDOWS, "exit code 4: the proxy broke the channel's rules"},
      {5, ExitCodeSystem::POSIX, "exit code 5: the host's event window could not be made"},
      {1, ExitCodeSystem::POSIX, "exit code 1"},
      {42, ExitCodeSystem::WINDOWS, "exit code 42"},
      {-1, ExitCodeSystem::POSIX, "exit code not known"},
  };
  for (const WordsCase& c : cases) {
    // Rows have no name, so a failure prints the code; where a code stands twice, the expected
    // words tell the rows apart.
    EXPECT_EQ(c.words, ExitCodeWords(c.code, c.system)) << c.code;
  }
}

}  // namespace

#include "files/write_guards.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace mkromcalls {
namespace {

// The exit status of `body`, run in a child process after guard_writes,
// or 128 plus the signal that ended it.
int in_guarded_child(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    guard_writes();
    _exit(body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

TEST(WriteGuards, AWriteToAPipeWithoutAReaderFailsInsteadOfEndingTheRun) {
  EXPECT_EQ(in_guarded_child([] {
              int ends[2];
              if (pipe(ends) != 0) return 2;
              close(ends[0]);
              const bool failed = write(ends[1], "x", 1) < 0 && errno == EPIPE;
              return failed ? 0 : 1;
            }),
            0);
}

TEST(WriteGuards, AClosedStandardOutputIsNeverAFileOfTheRuns) {
  EXPECT_EQ(in_guarded_child([] {
              close(STDOUT_FILENO);
              close(STDIN_FILENO);
              guard_writes();
              // Both descriptors are taken again, by the null device.
              const int opened = open("/dev/null", O_RDONLY);
              return opened > STDERR_FILENO ? 0 : 1;
            }),
            0);
}

}  // namespace
}  // namespace mkromcalls

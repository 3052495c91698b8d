/*
 * Checks what a signal does to the registered file. Since the signal must end a process, each case
 * runs in a forked child, while the parent reads the wait status and looks at what is left on
 * disk.
 */
#include "files/posix/ending_signals.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "test_folders.h"

namespace mkromcalls {
namespace {

namespace fs = std::filesystem;

// How a child that makes `path` and then does `act` ends: its wait status.
template <typename Act>
int status_of_child(const fs::path& path, Act act) {
  const pid_t child = fork();
  if (child == 0) {
    install_ending_signal_handlers();
    testing_support::write_bytes(path, "temporary");
    act();
    // Reached only when no signal ended the child; WIFSIGNALED is then false. Unlike exit, it runs
    // none of the exit handlers inherited from the test program.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(EndingSignals, ASignalRemovesTheFileAndEndsTheRunByItself) {
  const fs::path folder = testing_support::make_test_folder("signals");
  const fs::path path = folder / "romcalls.h.mkromcalls-new-abcdef";
  const int status = status_of_child(path, [&path] {
    {
      // The inner scope unblocks the signals before the raise, so SIGTERM is delivered at once.
      const EndingSignalsBlocked blocked;
      remove_on_ending_signal(path.string());
    }
    std::raise(SIGTERM);
  });
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_FALSE(fs::exists(path));
  fs::remove_all(folder);
}

TEST(EndingSignals, AFileKeptOrASignalHeldBackStays) {
  const fs::path folder = testing_support::make_test_folder("signals");
  const fs::path kept = folder / "kept";
  const int status = status_of_child(kept, [&kept] {
    // Lives until the lambda returns: its destructor restores the mask, and the waiting SIGINT
    // ends the child before _exit.
    const EndingSignalsBlocked blocked;
    remove_on_ending_signal(kept.string());
    keep_on_ending_signal();
    // Held back while blocked: it comes once the block ends.
    std::raise(SIGINT);
  });
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_TRUE(fs::exists(kept));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace mkromcalls

/*
 * Exercises RunLock with two holders in one process, on a folder made afresh for each test. The
 * timed tests go through wait_behind, which holds the lock on the test's thread while a second
 * thread asks for it, and returns how long that take() lasted. Notices are counted in a global,
 * since WaitNotice is a plain function pointer and carries no state; SetUp sets it back to zero.
 */
#include "files/run_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "test_folders.h"

namespace mkromcalls {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::atomic<int> notices{0};
void count_notice(std::string_view) { ++notices; }

// The lock of a folder for the test, removed after it.
class RunLockTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing_support::make_test_folder("lock");
    notices = 0;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // How long `second` waited for a lock that `first` held for `hold`.
  Clock::duration wait_behind(RunLock::Kind first, RunLock::Kind second,
                              std::chrono::milliseconds hold) {
    // Taken before the second thread starts, so that thread is sure to find the lock held.
    RunLock held;
    EXPECT_TRUE(held.take(folder_.string(), first, count_notice, "f"));
    Clock::duration waited{};
    std::thread later([&] {
      RunLock lock;
      const Clock::time_point start = Clock::now();
      EXPECT_TRUE(lock.take(folder_.string(), second, count_notice, "f"));
      // Needs no lock of its own: the test's thread reads it only after join().
      waited = Clock::now() - start;
    });
    std::this_thread::sleep_for(hold);
    held.release();
    later.join();
    return waited;
  }

  fs::path folder_;
};

TEST_F(RunLockTest, ALaterRunWaitsForTheOneThatHoldsTheLock) {
  const Clock::duration waited =
      wait_behind(RunLock::Kind::kExclusive, RunLock::Kind::kExclusive,
                  std::chrono::milliseconds(300));
  // The second thread's clock may start a little after the hold does, so a 300 ms hold can measure
  // slightly less.
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  // Short waits go unmentioned.
  EXPECT_EQ(notices, 0);
}

TEST_F(RunLockTest, AWaitOfMoreThanASecondIsToldOnce) {
  const Clock::duration waited =
      wait_behind(RunLock::Kind::kExclusive, RunLock::Kind::kShared,
                  std::chrono::milliseconds(1500));
  EXPECT_GE(waited, std::chrono::milliseconds(1400));
  EXPECT_EQ(notices, 1);
}

TEST_F(RunLockTest, RunsThatOnlyReadShareTheLock) {
  const Clock::duration waited =
      wait_behind(RunLock::Kind::kShared, RunLock::Kind::kShared,
                  std::chrono::milliseconds(300));
  // Had the second reader waited, it would have taken about the whole 300 ms.
  EXPECT_LT(waited, std::chrono::milliseconds(200));
  // A writer still waits for a reader.
  EXPECT_GE(wait_behind(RunLock::Kind::kShared, RunLock::Kind::kExclusive,
                        std::chrono::milliseconds(300)),
            std::chrono::milliseconds(250));
}

TEST_F(RunLockTest, ALockIsLetGoWithItsHolder) {
  {
    RunLock lock;
    ASSERT_TRUE(
        lock.take(folder_.string(), RunLock::Kind::kExclusive, nullptr, "f"));
  }
  RunLock next;
  const Clock::time_point start = Clock::now();
  EXPECT_TRUE(
      next.take(folder_.string(), RunLock::Kind::kExclusive, nullptr, "f"));
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
}

TEST_F(RunLockTest, NoFolderNoLockAndNoWait) {
  RunLock lock;
  // Nothing creates `none`, so there is no folder to open.
  EXPECT_FALSE(lock.take((folder_ / "none").string(), RunLock::Kind::kExclusive,
                         count_notice, "f"));
  EXPECT_EQ(notices, 0);
}

}  // namespace
}  // namespace mkromcalls

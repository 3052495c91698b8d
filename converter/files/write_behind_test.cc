#include "files/write_behind.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mkromcalls {
namespace {

using std::chrono::milliseconds;

// Records what it is asked to write, from whichever thread asks; can be
// made to take its time, to fail from a given write on, or to hold every
// write until it is opened.
class RecordingSink : public ByteSink {
 public:
  bool write(const char* data, std::size_t size) override {
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [this] { return open_; });
    ++attempts_;
    if (attempts_ >= fail_from_) return false;
    lock.unlock();
    std::this_thread::sleep_for(delay_);
    lock.lock();
    bytes_.append(data, size);
    return true;
  }

  void take_time(milliseconds delay) { delay_ = delay; }
  void fail_from_write(int number) { fail_from_ = number; }
  void close_gate() { open_ = false; }
  void open_gate() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }
  std::string bytes() {
    std::lock_guard lock(mutex_);
    return bytes_;
  }
  int attempts() {
    std::lock_guard lock(mutex_);
    return attempts_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = true;
  milliseconds delay_{0};
  int fail_from_ = std::numeric_limits<int>::max();
  int attempts_ = 0;
  std::string bytes_;
};

// Buffers used in turn, as the block writer uses them: one more than the
// sink may hold.
struct RotatingBuffers {
  std::vector<std::string> buffers =
      std::vector<std::string>(kSinkHeldWrites + 1);
  std::size_t next = 0;

  const std::string& fill(std::size_t size, char byte) {
    std::string& buffer = buffers[next];
    next = (next + 1) % buffers.size();
    buffer.assign(size, byte);
    return buffer;
  }
};

// Which thread each write came from.
class ThreadRecordingSink : public ByteSink {
 public:
  bool write(const char* data, std::size_t size) override {
    std::lock_guard lock(mutex_);
    threads_.push_back(std::this_thread::get_id());
    bytes_.append(data, size);
    return true;
  }
  std::vector<std::thread::id> threads() {
    std::lock_guard lock(mutex_);
    return threads_;
  }
  std::string bytes() {
    std::lock_guard lock(mutex_);
    return bytes_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread::id> threads_;
  std::string bytes_;
};

TEST(WriteBehind, SmallOutputIsWrittenWithoutAThread) {
  // Four writes of ten bytes fit in forty; the fifth passes them.
  constexpr std::size_t kSynchronous = 4;
  ThreadRecordingSink target;
  WriteBehind writer(target, kSynchronous * 10);
  RotatingBuffers buffers;
  std::string expected;
  for (std::size_t i = 0; i < kSynchronous + 3; ++i) {
    // Until the thread runs, a write is done with its bytes on return.
    EXPECT_EQ(writer.holds_writes(), i > kSynchronous) << i;
    const std::string& bytes = buffers.fill(10, static_cast<char>('a' + i));
    ASSERT_TRUE(writer.write(bytes.data(), bytes.size()));
    expected += bytes;
  }
  ASSERT_TRUE(writer.finish());
  EXPECT_EQ(target.bytes(), expected);
  const std::vector<std::thread::id> threads = target.threads();
  ASSERT_EQ(threads.size(), kSynchronous + 3);
  for (std::size_t i = 0; i < threads.size(); ++i) {
    if (i < kSynchronous) {
      EXPECT_EQ(threads[i], std::this_thread::get_id()) << i;
    } else {
      EXPECT_NE(threads[i], std::this_thread::get_id()) << i;
    }
  }
}

TEST(WriteBehind, WritesEveryByteInOrder) {
  RecordingSink target;
  target.take_time(milliseconds(1));
  std::string expected;
  {
    WriteBehind writer(target, 0);
    RotatingBuffers buffers;
    for (int i = 0; i < 40; ++i) {
      const std::string& bytes =
          buffers.fill(100 + i * 37, static_cast<char>('A' + i % 26));
      ASSERT_TRUE(writer.write(bytes.data(), bytes.size()));
      expected += bytes;
    }
    // Slow writes are still under way here; finishing waits for them.
    ASSERT_TRUE(writer.finish());
    EXPECT_TRUE(target.bytes() == expected);
  }
  EXPECT_TRUE(target.bytes() == expected);
}

TEST(WriteBehind, HoldsNoMoreWritesThanASinkMay) {
  RecordingSink target;
  target.close_gate();
  WriteBehind writer(target, 0);
  const std::vector<std::string> blocks = {"first", "second", "third"};
  static_assert(kSinkHeldWrites == 2, "the blocks below are one more");
  // No ASSERT before the gate opens: leaving early would wait on it forever.
  EXPECT_TRUE(writer.write(blocks[0].data(), blocks[0].size()));
  EXPECT_TRUE(writer.write(blocks[1].data(), blocks[1].size()));
  // The first is under way and the second waits: the third must wait for
  // the first to be written, or its bytes could be overwritten under it.
  auto third = std::async(std::launch::async, [&] {
    return writer.write(blocks[2].data(), blocks[2].size());
  });
  EXPECT_EQ(third.wait_for(milliseconds(200)), std::future_status::timeout);
  target.open_gate();
  EXPECT_TRUE(third.get());
  ASSERT_TRUE(writer.finish());
  EXPECT_EQ(target.bytes(), "firstsecondthird");
}

TEST(WriteBehind, NothingIsWrittenAfterTheFirstFailure) {
  RecordingSink target;
  target.fail_from_write(2);
  WriteBehind writer(target, 0);
  RotatingBuffers buffers;
  int refused_at = 0;
  for (int number = 1; number <= 20 && refused_at == 0; ++number) {
    const std::string& bytes =
        buffers.fill(10, static_cast<char>('a' + number - 1));
    if (!writer.write(bytes.data(), bytes.size())) refused_at = number;
  }
  // Handing over the fourth waits for the second to be written, so the
  // failure shows by then at the latest, whatever the thread's timing.
  EXPECT_GE(refused_at, 3);
  EXPECT_LE(refused_at, 4);
  EXPECT_FALSE(writer.finish());
  EXPECT_FALSE(writer.write("late", 4));
  EXPECT_EQ(target.attempts(), 2);
  EXPECT_EQ(target.bytes(), std::string(10, 'a'));
}

TEST(WriteBehind, FinishReportsAFailureOfTheLastWrite) {
  RecordingSink target;
  target.fail_from_write(1);
  WriteBehind writer(target, 0);
  EXPECT_TRUE(writer.write("only", 4));  // handed over; fails on the thread
  EXPECT_FALSE(writer.finish());
  EXPECT_EQ(target.bytes(), "");
}

TEST(WriteBehind, EndingWithoutFinishStillWritesEverything) {
  RecordingSink target;
  target.take_time(milliseconds(20));
  const std::string first = "one block";
  const std::string second = " and another";
  {
    WriteBehind writer(target, 0);
    ASSERT_TRUE(writer.write(first.data(), first.size()));
    ASSERT_TRUE(writer.write(second.data(), second.size()));
  }
  EXPECT_EQ(target.bytes(), first + second);
}

}  // namespace
}  // namespace mkromcalls

// Writing behind the conversion: the bytes of one block go to the file on a
// thread of their own while the next block is made.
#ifndef MKROMCALLS_FILES_WRITE_BEHIND_H_
#define MKROMCALLS_FILES_WRITE_BEHIND_H_

#include <array>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "files/byte_streams.h"

namespace mkromcalls {

/// Bytes written in the caller's thread before the write thread starts: an
/// output of this size or less (more than a list of the size users have
/// gives) never pays for starting a thread.
inline constexpr std::size_t kBytesBeforeThread = std::size_t{1024} * 1024;

/// A byte sink that hands each write to another sink on a thread of its own
/// and returns at once, while fewer than kSinkHeldWrites are under way or
/// waiting; otherwise it first waits for the oldest. The bytes go to the
/// target in order, and after the first failed write no more are. Writes
/// are made in the caller's thread while they add up to no more than
/// `bytes_before_thread`, and the thread starts at the one that would pass
/// it; where none can be started, every write is made in the caller's
/// thread.
class WriteBehind : public ByteSink {
 public:
  explicit WriteBehind(ByteSink& target,
                       std::size_t bytes_before_thread = kBytesBeforeThread);
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;
  /// Waits for the writes handed over, if any, and ends the thread.
  ~WriteBehind() override;

  /// Hands `data` over; false, and nothing more written, once an earlier
  /// write has failed.
  bool write(const char* data, std::size_t size) override;
  /// Waits for every write handed over; false when any has failed.
  bool finish() override;
  /// True once the thread runs: from then on a write's bytes are read after
  /// it returns.
  bool holds_writes() const override { return thread_.joinable(); }

 private:
  struct Write {
    const char* data = nullptr;
    std::size_t size = 0;
  };

  void start_thread();
  void write_handed_over();
  // Waits, with `lock` held, until at most `pending` writes are left.
  void wait_until_pending(std::unique_lock<std::mutex>& lock,
                          std::size_t pending);

  ByteSink& target_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // The writes handed over, oldest first from first_; guarded by mutex_,
  // like the flags.
  std::array<Write, kSinkHeldWrites> writes_;
  std::size_t first_ = 0;
  std::size_t pending_ = 0;
  bool failed_ = false;
  bool stopping_ = false;
  // Only the caller's thread uses these two.
  std::size_t bytes_before_thread_;
  bool thread_tried_ = false;
  std::thread thread_;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_FILES_WRITE_BEHIND_H_

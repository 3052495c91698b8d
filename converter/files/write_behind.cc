#include "files/write_behind.h"

#include <exception>

namespace mkromcalls {

WriteBehind::WriteBehind(ByteSink& target, std::size_t bytes_before_thread)
    : target_(target), bytes_before_thread_(bytes_before_thread) {}

void WriteBehind::start_thread() {
  thread_tried_ = true;
  try {
    thread_ = std::thread([this] { write_handed_over(); });
  } catch (const std::exception&) {
    // No thread to be had (std::system_error), or no memory for its state
    // (std::bad_alloc): `write` writes in the caller's thread.
  }
}

WriteBehind::~WriteBehind() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

bool WriteBehind::write(const char* data, std::size_t size) {
  if (!thread_tried_) {
    if (size <= bytes_before_thread_) {
      bytes_before_thread_ -= size;
    } else {
      start_thread();
    }
  }
  if (!thread_.joinable()) {
    if (!failed_) failed_ = !target_.write(data, size);
    return !failed_;
  }
  {
    std::unique_lock lock(mutex_);
    wait_until_pending(lock, kSinkHeldWrites - 1);
    if (failed_) return false;
    writes_[(first_ + pending_) % kSinkHeldWrites] = {data, size};
    ++pending_;
  }
  changed_.notify_all();
  return true;
}

bool WriteBehind::finish() {
  if (!thread_.joinable()) return !failed_;
  std::unique_lock lock(mutex_);
  wait_until_pending(lock, 0);
  return !failed_;
}

void WriteBehind::wait_until_pending(std::unique_lock<std::mutex>& lock,
                                     std::size_t pending) {
  changed_.wait(lock, [this, pending] { return pending_ <= pending; });
}

void WriteBehind::write_handed_over() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return pending_ > 0 || stopping_; });
    if (pending_ == 0) return;  // stopping, and every write done
    const Write oldest = writes_[first_];
    // After a failure the rest is dropped unwritten, as with a plain sink.
    const bool skip = failed_;
    lock.unlock();
    const bool written = !skip && target_.write(oldest.data, oldest.size);
    lock.lock();
    if (!written) failed_ = true;
    first_ = (first_ + 1) % kSinkHeldWrites;
    --pending_;
    changed_.notify_all();
  }
}

}  // namespace mkromcalls

#include "files/rewritten_file.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace mkromcalls {

namespace {

// Compared at a time: the memory does not grow with the file.
constexpr std::size_t kCompareBlock = std::size_t{64} * 1024;

// How many bytes at the start of `one` and `other` are the same.
std::size_t same_start(const char* one, const char* other, std::size_t size) {
  // Whole pieces by memcmp, then the one that differs byte by byte.
  constexpr std::size_t kPiece = 4096;
  std::size_t at = 0;
  while (at < size) {
    const std::size_t piece = std::min(kPiece, size - at);
    if (std::memcmp(one + at, other + at, piece) != 0) break;
    at += piece;
  }
  while (at < size && one[at] == other[at]) ++at;
  return at;
}

}  // namespace

bool RewrittenFile::open(const char* path) {
  close();
  out_of_memory_ = false;
  failed_ = false;
  written_ = 0;
  if (!open_in_place(path)) {
    if (out_of_memory_) return false;
    const bool opened = emptied_.open(path);
    out_of_memory_ = emptied_.out_of_memory();
    return opened;
  }
  compared_.reset(new (std::nothrow) char[kCompareBlock]);
  // Without room to compare, the file is written whole.
  same_so_far_ = true;
  if (compared_ == nullptr && !differ_here()) {
    close_in_place();
    return false;
  }
  return true;
}

bool RewrittenFile::write(const char* data, std::size_t size) {
  if (handle_ == -1) return emptied_.write(data, size);
  if (failed_) return false;
  if (same_so_far_ && !pass_over_same(data, size)) {
    failed_ = true;
    return false;
  }
  if (size == 0) return true;
  if (!write_at(written_, data, size)) {
    failed_ = true;
    return false;
  }
  written_ += size;
  return true;
}

bool RewrittenFile::pass_over_same(const char*& data, std::size_t& size) {
  while (size > 0) {
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(
        std::min(size, kCompareBlock), old_size_ - written_));
    // The old file ends here, or no longer reads: what follows is new.
    const std::ptrdiff_t got =
        wanted == 0 ? 0 : read_at(written_, compared_.get(), wanted);
    if (got <= 0) return differ_here();
    const std::size_t same =
        same_start(data, compared_.get(), static_cast<std::size_t>(got));
    written_ += same;
    data += same;
    size -= same;
    if (same < static_cast<std::size_t>(got)) return differ_here();
  }
  return true;
}

bool RewrittenFile::differ_here() {
  same_so_far_ = false;
  compared_.reset();
  return cut_at(written_);
}

bool RewrittenFile::close() {
  if (handle_ == -1) return emptied_.close();
  bool done = !failed_;
  if (done && same_so_far_) {
    done = written_ < old_size_ ? cut_at(written_) : mark_written();
  }
  compared_.reset();
  return close_in_place() && done;
}

}  // namespace mkromcalls

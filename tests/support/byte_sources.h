// Byte sources for tests and fuzzers: one that cuts its input into small
// blocks, one whose reads fail.
#ifndef MKROMCALLS_TESTS_BYTE_SOURCES_H_
#define MKROMCALLS_TESTS_BYTE_SOURCES_H_

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "format/scanner.h"

namespace mkromcalls::testing_support {

/// Hands out its bytes `block` at a time, as a file read in small blocks.
class ChunkedSource : public ByteSource {
 public:
  ChunkedSource(std::string_view bytes, std::size_t block)
      : rest_(bytes), block_(block) {}
  std::ptrdiff_t read(char* buffer, std::size_t capacity) override {
    MemorySource part(rest_.substr(0, std::min(block_, capacity)));
    const std::ptrdiff_t size = part.read(buffer, capacity);
    rest_.remove_prefix(static_cast<std::size_t>(size));
    return size;
  }

 private:
  std::string_view rest_;
  std::size_t block_;
};

/// Gives its bytes in one read, then fails on every later one; counts the
/// reads asked of it.
class FailingSource : public ByteSource {
 public:
  explicit FailingSource(std::string_view bytes) : rest_(bytes) {}
  std::ptrdiff_t read(char* buffer, std::size_t capacity) override {
    ++reads;
    if (rest_.empty()) return -1;
    const std::ptrdiff_t size = MemorySource(rest_).read(buffer, capacity);
    rest_ = {};
    return size;
  }
  int reads = 0;

 private:
  std::string_view rest_;
};

}  // namespace mkromcalls::testing_support

#endif  // MKROMCALLS_TESTS_BYTE_SOURCES_H_

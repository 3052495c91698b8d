#include "old_file/line_ends.h"

#include <cstring>
#include <new>

namespace mkromcalls {

namespace {

// Read at a time while no CR has come.
constexpr std::size_t kLookBlock = std::size_t{64} * 1024;

// Copies `size` bytes from `from` to `to` but for their CRs; returns the
// end of the copy.
char* copy_without_carriage_returns(const char* from, std::size_t size,
                                    char* to) {
  const char* const end = from + size;
  while (from < end) {
    const void* const found =
        std::memchr(from, '\r', static_cast<std::size_t>(end - from));
    const char* const stop =
        found == nullptr ? end : static_cast<const char*>(found);
    std::memcpy(to, from, static_cast<std::size_t>(stop - from));
    to += stop - from;
    from = stop + (stop == end ? 0 : 1);
  }
  return to;
}

}  // namespace

LineEnds line_ends_of(ByteSource& source) {
  const std::unique_ptr<char[]> block(new char[kLookBlock]);
  bool any_line_feed = false;
  for (;;) {
    const std::ptrdiff_t size = source.read(block.get(), kLookBlock);
    if (size < 0) return LineEnds::kCrLf;
    if (size == 0) return any_line_feed ? LineEnds::kLf : LineEnds::kCrLf;
    const std::size_t bytes = static_cast<std::size_t>(size);
    if (std::memchr(block.get(), '\r', bytes) != nullptr) {
      return LineEnds::kCrLf;
    }
    any_line_feed = any_line_feed || std::memchr(block.get(), '\n', bytes);
  }
}

LineEnds line_ends_of(std::string_view bytes) {
  MemorySource source(bytes);
  return line_ends_of(source);
}

std::string without_carriage_returns(std::string_view text) {
  std::string bytes(text.size(), '\0');
  bytes.resize(static_cast<std::size_t>(
      copy_without_carriage_returns(text.data(), text.size(), bytes.data()) -
      bytes.data()));
  return bytes;
}

bool LfSink::write(const char* data, std::size_t size) {
  // The blocks the writer hands over are of a few sizes: room for the
  // largest is made once.
  if (size > capacity_) {
    // On the write thread: short of memory, the write fails, and the run
    // says so rather than ending on an exception.
    buffer_.reset(new (std::nothrow) char[size]);
    capacity_ = buffer_ == nullptr ? 0 : size;
    if (buffer_ == nullptr) return false;
  }
  const char* const end =
      copy_without_carriage_returns(data, size, buffer_.get());
  return target_.write(buffer_.get(),
                       static_cast<std::size_t>(end - buffer_.get()));
}

}  // namespace mkromcalls

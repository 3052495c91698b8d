// Writing the include file: a block buffer over a byte sink, and the header
// and entry blocks in their exact bytes.
#ifndef MKROMCALLS_INCLUDE_WRITER_H_
#define MKROMCALLS_INCLUDE_WRITER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "entry_name.h"

namespace mkromcalls {

/// Where the include file's bytes go, a block at a time.
class ByteSink {
 public:
  virtual ~ByteSink() = default;

  /// Writes all `size` bytes; false when they could not all be written.
  virtual bool write(const char* data, std::size_t size) = 0;
};

/// A byte sink that appends to a string in memory.
class StringSink : public ByteSink {
 public:
  bool write(const char* data, std::size_t size) override {
    bytes.append(data, size);
    return true;
  }

  std::string bytes;
};

/// Bytes gathered before they are handed to the sink.
inline constexpr std::size_t kWriteBlockSize = std::size_t{128} * 1024;

/// Gathers output into whole blocks for the sink. After the first failed
/// write nothing more is written, so the sink holds a leading part of the
/// output.
class BlockWriter {
 public:
  explicit BlockWriter(ByteSink& sink) : sink_(sink) {}
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  /// Appends bytes as they are; the caller has turned line ends into CR LF.
  void put(std::string_view bytes) {
    // Both tests, so that the bound on used_ is plain to the optimiser too.
    if (bytes.size() <= block_.size() &&
        used_ <= block_.size() - bytes.size()) {
      std::memcpy(block_.data() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
    } else {
      put_after_flush(bytes);
    }
  }

  /// Room for `size` bytes, at most a block, at the end of the block: hands
  /// the block over first when it lacks that room. Fill it, then `commit`.
  char* reserve(std::size_t size) {
    if (size > block_.size() - used_) flush();
    return block_.data() + used_;
  }
  /// Keeps what was written into reserved room, up to `end`.
  void commit(const char* end) {
    used_ = static_cast<std::size_t>(end - block_.data());
  }

  /// Hands everything gathered to the sink; false once any write has failed.
  bool flush();

  /// True once a write to the sink has failed.
  bool failed() const { return failed_; }

 private:
  // The block is full: hands it over, then keeps or writes through `bytes`.
  void put_after_flush(std::string_view bytes);

  ByteSink& sink_;
  std::array<char, kWriteBlockSize> block_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

/// Appends the header block with the jump-table size, written in signed
/// decimal and in lower-case hexadecimal.
void write_header(BlockWriter& out, std::int32_t jump_table_size);

/// Appends one entry block: the comment block to fill in by hand and the
/// three equates. `name` holds no line end (a scanned name never does).
void write_entry(BlockWriter& out, const EntryName& name,
                 std::uint32_t call_number);

}  // namespace mkromcalls

#endif  // MKROMCALLS_INCLUDE_WRITER_H_

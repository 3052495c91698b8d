// The byte streams every part reads from and writes to: a source that
// fills blocks, a sink that takes them, and the two over memory.
#ifndef MKROMCALLS_FILES_BYTE_STREAMS_H_
#define MKROMCALLS_FILES_BYTE_STREAMS_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace mkromcalls {

/// Where bytes come from (the entry list, an older include file), a block at a
/// time.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  /// Fills up to `capacity` bytes; returns how many, 0 at the end of the data,
  /// or -1 when the read failed.
  virtual std::ptrdiff_t read(char* buffer, std::size_t capacity) = 0;
};

/// A byte source over bytes already in memory; the bytes must outlive it.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : rest_(bytes) {}
  std::ptrdiff_t read(char* buffer, std::size_t capacity) override;

 private:
  std::string_view rest_;
};

/// How many writes a byte sink may still be reading the bytes of: those of
/// one `write` must stay as they are until this many more, or a `finish`,
/// have returned.
inline constexpr std::size_t kSinkHeldWrites = 2;

/// Where bytes go (the include file, a copy in memory), a block at a time.
class ByteSink {
 public:
  virtual ~ByteSink() = default;

  /// Writes all `size` bytes, or starts to (see kSinkHeldWrites). False when
  /// they, or any bytes before them, could not all be written.
  virtual bool write(const char* data, std::size_t size) = 0;

  /// Returns once every byte handed over has been written; false when any
  /// write failed.
  virtual bool finish() { return true; }

  /// True while the bytes of writes that have returned may still be read
  /// (see kSinkHeldWrites); false while every write is done with its bytes
  /// by the time it returns, so that the caller may reuse them at once.
  virtual bool holds_writes() const { return false; }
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

}  // namespace mkromcalls

#endif  // MKROMCALLS_FILES_BYTE_STREAMS_H_

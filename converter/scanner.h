// Reading the entry list: a text reader over blocks of bytes, and the scan of
// one "NAME = NUMBER" record.
#ifndef MKROMCALLS_SCANNER_H_
#define MKROMCALLS_SCANNER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mkromcalls {

/// Where the entry list's bytes come from, a block at a time.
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

/// Bytes read from the source per block.
inline constexpr std::size_t kReadBlockSize = 64 * 1024;

/// The entry list as text: every CR removed, the first byte 26 or the first
/// failed read taken as the end, and one character of give-back.
class TextReader {
 public:
  /// What `get` returns once the input has ended.
  static constexpr int kEnd = -1;

  explicit TextReader(ByteSource& source) : source_(source) {}
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  /// The next character (0 to 255), or kEnd, then and on every later call.
  int get() {
    if (given_back_ != kNothingGivenBack) {
      const int character = given_back_;
      given_back_ = kNothingGivenBack;
      return character;
    }
    for (;;) {
      if (next_ == end_ && !refill()) return kEnd;
      const auto byte = static_cast<unsigned char>(*next_++);
      if (byte == kCarriageReturn) continue;
      if (byte == kEndOfFileMark) {
        ended_ = true;
        next_ = end_;
        return kEnd;
      }
      return byte;
    }
  }

  /// Makes the next `get` return `character` (never kEnd) again; at most one
  /// character is held.
  void give_back(int character) { given_back_ = character; }

  /// True once a read of the source has failed; the input ended there.
  bool read_failed() const { return read_failed_; }

 private:
  static constexpr int kNothingGivenBack = -2;
  static constexpr unsigned char kCarriageReturn = 13;
  static constexpr unsigned char kEndOfFileMark = 26;

  bool refill();

  ByteSource& source_;
  std::array<char, kReadBlockSize> block_;
  const char* next_ = nullptr;
  const char* end_ = nullptr;
  int given_back_ = kNothingGivenBack;
  bool ended_ = false;
  bool read_failed_ = false;
};

/// Longest name a scan delivers; a longer token is cut to this length.
inline constexpr std::size_t kMaxNameLength = 255;

/// An entry name: up to kMaxNameLength bytes, never a NUL or white space.
class EntryName {
 public:
  std::string_view view() const { return {bytes_.data(), size_}; }
  bool empty() const { return size_ == 0; }
  void clear() { size_ = 0; }
  /// Appends one byte; a byte past kMaxNameLength is dropped.
  void append(char byte) {
    if (size_ < kMaxNameLength) bytes_[size_++] = byte;
  }

 private:
  std::array<char, kMaxNameLength> bytes_ = {};
  std::size_t size_ = 0;
};

/// The outcome of one scan of the entry list.
struct scan_result {
  /// -1: the input ended before a name; 1: a name but no value; 2: both.
  int count = -1;
  EntryName name;
  std::int32_t value = 0;
};

/// Scans the next record. The name is replaced when the count is 1 or 2, the
/// value only when it is 2; otherwise both are kept from `current`. Never
/// fails: malformed text gives count 1 or 2, the end of the input gives -1.
scan_result read_entry(TextReader& input, const scan_result& current);

}  // namespace mkromcalls

#endif  // MKROMCALLS_SCANNER_H_

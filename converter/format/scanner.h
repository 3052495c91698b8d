// Reading the entry list: a text reader over blocks of bytes, and the scan of
// one "NAME = NUMBER" record.
#ifndef MKROMCALLS_FORMAT_SCANNER_H_
#define MKROMCALLS_FORMAT_SCANNER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/byte_streams.h"
#include "format/entry_name.h"

namespace mkromcalls {

/// Bytes read from the source per block.
inline constexpr std::size_t kReadBlockSize = std::size_t{64} * 1024;

/// The entry list as text: every CR removed, the first byte 26 or the first
/// failed read taken as the end, and one character of give-back.
class TextReader {
 public:
  /// What `get` returns once the input has ended.
  static constexpr int kEnd = -1;
  /// Removed wherever it stands.
  static constexpr unsigned char kCarriageReturn = 13;
  /// Ends the input; neither it nor anything after it is read.
  static constexpr unsigned char kEndOfFileMark = 26;

  // Only the sentinel is set: the rest of the block is written before it is
  // read, and leaving it alone spares a small list the pages it never uses.
  explicit TextReader(ByteSource& source) : source_(source) {
    block_[0] = '\0';
  }
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  /// The next character (0 to 255), or kEnd, then and on every later call.
  int get() {
    for (;;) {
      if (next_ == end_ && !refill()) return kEnd;
      const auto byte = static_cast<unsigned char>(*next_++);
      if (byte == kCarriageReturn) continue;
      if (byte == kEndOfFileMark) {
        end_input();
        return kEnd;
      }
      return byte;
    }
  }

  /// Makes the next `get` return again the character that the last one
  /// returned (never kEnd). The character is still in the block, just
  /// before the position, so giving back is a step back.
  void give_back() { --next_; }

  /// Takes the characters for which `is_part` holds, as far as the current
  /// block goes: the same characters that calling `get` would give, a run at
  /// a time. `is_part` must not hold for a CR or a byte 26, which only `get`
  /// handles (see `is_plain`), nor for NUL, the block's sentinel.
  template <typename IsPart>
  std::string_view take_run(const IsPart& is_part) {
    const char* const start = next_;
    const char* run_end = start;
    while (is_part(*run_end)) ++run_end;
    next_ = run_end;
    return {start, static_cast<std::size_t>(run_end - start)};
  }

  /// Passes over the characters for which `is_part` holds, as far as the
  /// current block goes. A CR may be among them, since it is removed either
  /// way; kEndOfFileMark and NUL, the block's sentinel, may not.
  template <typename IsPart>
  void skip_run(const IsPart& is_part) {
    while (is_part(*next_)) ++next_;
  }

  /// False for the bytes that `get` removes or ends the input at.
  static constexpr bool is_plain(int byte) {
    return byte != kCarriageReturn && byte != kEndOfFileMark;
  }

  /// True once a read of the source has failed; the input ended there.
  bool read_failed() const { return read_failed_; }

  /// How many bytes of the source lie before the next character `get`
  /// reads: its place in the source's bytes, carriage returns counted.
  std::uint64_t position() const {
    return block_start_ + static_cast<std::uint64_t>(next_ - block_.data());
  }

 private:
  bool refill();
  void end_input();

  ByteSource& source_;
  // One byte more than a block: the NUL after the bytes read stops every
  // run, so that the loops over a run test each byte once.
  std::array<char, kReadBlockSize + 1> block_;
  // Before the first read both stand on the sentinel at the start.
  const char* next_ = block_.data();
  const char* end_ = block_.data();
  std::uint64_t block_start_ = 0;  // of the block's first byte, in the source
  bool ended_ = false;
  bool read_failed_ = false;
};

/// The outcome of one scan of the entry list.
struct scan_result {
  /// -1: the input ended before a name; 1: a name but no value; 2: both.
  int count = -1;
  EntryName name;
  std::int32_t value = 0;
};

/// Scans the next record into `scan`, which holds the caller's current name
/// and value: the count is always set, the name is replaced when the count is
/// 1 or 2, the value only when it is 2. Never fails: malformed text gives
/// count 1 or 2, the end of the input gives -1.
void read_entry(TextReader& input, scan_result& scan);

}  // namespace mkromcalls

#endif  // MKROMCALLS_FORMAT_SCANNER_H_

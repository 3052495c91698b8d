// The entries of a list: the search for its JUMP_TABLE_SIZE record, then
// each later record with a name and an offset within the jump table.
#ifndef MKROMCALLS_FORMAT_ENTRY_LIST_H_
#define MKROMCALLS_FORMAT_ENTRY_LIST_H_

#include <cstdint>

#include "format/scanner.h"

namespace mkromcalls {

/// What the search for the JUMP_TABLE_SIZE record found.
struct KeySearch {
  enum class Outcome {
    kFound,        ///< the key, and a jump-table size
    kNoKey,        ///< the input ended before the key
    kNoSizeValue,  ///< the key, but no number converted up to it
  };
  Outcome outcome = Outcome::kNoKey;
  /// The key record's number or, when that did not convert, the latest
  /// number converted before it; meaningful with kFound only.
  std::int32_t jump_table_size = 0;
};

/// Scans records up to and including the first one named JUMP_TABLE_SIZE.
KeySearch find_jump_table_size(TextReader& input);

/// The offset that stands for "no number" in a scan of the conversion.
inline constexpr std::uint32_t kNoOffset = 0x0FFFFFFF;

/// Sees every scan of the records after the key, as for_each_entry makes
/// them, and changes nothing of what they give.
class RecordWatcher {
 public:
  virtual ~RecordWatcher() = default;
  /// The records after the key come, in a table of `jump_table_size`
  /// slots.
  virtual void begin(std::int32_t jump_table_size) = 0;
  /// A scan that was not the end: `scan` as the scanner gave it, made of
  /// the list's bytes from `start` to `end` (their places in the source,
  /// carriage returns counted; white space before the name included), and
  /// whether it gave an entry.
  virtual void scanned(const scan_result& scan, std::uint64_t start,
                       std::uint64_t end, bool entry) = 0;
};

/// Hands `write` the name and call number of every record after the key
/// that has a name, a number and an offset within four times the jump-table
/// size; reads to the end of the input. `watcher`, when given, sees every
/// scan.
template <typename Write>
void for_each_entry(TextReader& input, std::int32_t jump_table_size,
                    Write write, RecordWatcher* watcher = nullptr) {
  // Offsets are compared as unsigned 32-bit numbers, so the limit wraps too.
  const std::uint32_t limit = static_cast<std::uint32_t>(jump_table_size) * 4u;
  if (watcher != nullptr) watcher->begin(jump_table_size);
  scan_result scan;
  do {
    scan.value = static_cast<std::int32_t>(kNoOffset);
    const std::uint64_t start = watcher != nullptr ? input.position() : 0;
    read_entry(input, scan);
    const auto offset = static_cast<std::uint32_t>(scan.value);
    // Only a scan that delivered a number is an entry: a size whose limit
    // reaches kNoOffset must not turn a bare name into one.
    const bool entry = scan.count == 2 && !scan.name.empty() && offset <= limit;
    // Seen before it is written: what writes it may ask what was seen.
    if (watcher != nullptr && scan.count != -1) {
      watcher->scanned(scan, start, input.position(), entry);
    }
    if (entry) write(scan.name, offset >> 2);
  } while (scan.count != -1);
}

}  // namespace mkromcalls

#endif  // MKROMCALLS_FORMAT_ENTRY_LIST_H_

// Cutting an older include file's bytes into lines, as they arrive in
// blocks of any size: whichever of CR LF, LF and CR ends a line, with a
// UTF-8 byte-order mark at the start and a DOS end-of-file byte at the end
// passed over, as editors write them.
#ifndef MKROMCALLS_OLD_FILE_LINE_CUTTER_H_
#define MKROMCALLS_OLD_FILE_LINE_CUTTER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "old_file/byte_search.h"

namespace mkromcalls {

/// Cuts bytes into lines for a `Taker`, which has:
/// - `void line(std::string_view)`: one line, without its line end;
/// - `bool has_enough() const`: true once it wants no more lines for now;
/// - `const char* whole_lines(const char* at, const char* end)`: may take
///   whole lines straight from the bytes at hand, from `at`, the start of a
///   line, up to `end`; returns where it stopped, the start of a line.
/// A line may run across blocks: its start waits in a buffer of the
/// cutter's, and a CR that ends a block may be the first half of a CR LF.
template <typename Taker>
class LineCutter {
 public:
  /// Opens the file when it is the first thing on its first line.
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  /// Closes the file when it is the last byte of it.
  static constexpr char kEndOfFile = 26;

  explicit LineCutter(Taker& taker) : taker_(taker) {}

  /// Cuts lines from `bytes` until the taker has enough; returns the bytes
  /// not cut yet, which start a line. Once all are cut the last line may be
  /// unfinished: it waits for the next bytes. The first line never goes to
  /// `whole_lines`, so that a byte-order mark is seen.
  std::string_view bytes(std::string_view bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    if (after_carriage_return_ && at < end) {
      if (*at == '\n') {
        ++at;
      } else {
        other_line_ends_ = true;
      }
    }
    after_carriage_return_ = false;
    while (!taker_.has_enough()) {
      if (!first_ && carried_.empty()) {
        at = taker_.whole_lines(at, end);
        if (taker_.has_enough()) break;
      }
      const char* const stop = find_line_end(at, end);
      if (stop == end) {
        carried_.append(at, end);
        return {};
      }
      if (carried_.empty()) {
        line({at, static_cast<std::size_t>(stop - at)});
      } else {
        carried_.append(at, stop);
        line(carried_);
        carried_.clear();
      }
      at = stop + 1;
      if (*stop == '\r') {
        if (at == end) {
          after_carriage_return_ = true;
        } else if (*at == '\n') {
          ++at;
        } else {
          other_line_ends_ = true;
        }
      } else {
        other_line_ends_ = true;
      }
    }
    return {at, static_cast<std::size_t>(end - at)};
  }

  /// Hands over the last line, which has no line end, once the bytes have
  /// ended.
  void finish() {
    if (!carried_.empty() && carried_.back() == kEndOfFile) carried_.pop_back();
    // A mark with nothing after it is no line: the file is empty.
    if (first_ && std::string_view(carried_).substr(0, kByteOrderMark.size()) ==
                      kByteOrderMark) {
      carried_.erase(0, kByteOrderMark.size());
    }
    if (!carried_.empty()) line(carried_);
  }

  /// True, once `finish` has been called, when the bytes held no line: none
  /// at all, or only the marks (a byte-order mark, an end-of-file byte).
  bool cut_nothing() const { return first_; }

  /// True once a line has ended otherwise than in CR LF: in LF alone, or
  /// in a CR alone.
  bool other_line_ends() const { return other_line_ends_; }

 private:
  void line(std::string_view line) {
    if (first_) [[unlikely]] {
      first_ = false;
      if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        line.remove_prefix(kByteOrderMark.size());
      }
    }
    taker_.line(line);
  }

  Taker& taker_;
  std::string carried_;
  bool first_ = true;
  bool after_carriage_return_ = false;
  bool other_line_ends_ = false;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_LINE_CUTTER_H_

// Places in a text as the Language Server Protocol names them: a line, and
// a character counted in UTF-16 code units, or in bytes where the client
// takes UTF-8; lines end in LF, CR LF or a lone CR.
#ifndef MKROMCALLS_SERVER_TEXT_POSITIONS_H_
#define MKROMCALLS_SERVER_TEXT_POSITIONS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace mkromcalls::server {

/// What the characters of a position count.
enum class PositionEncoding {
  kUtf16,  ///< UTF-16 code units, the protocol's own
  kUtf8,   ///< bytes, where the client offers it
};

/// A place in a text: a line from 0, a character in it from 0.
struct TextPosition {
  std::uint32_t line = 0;
  std::uint32_t character = 0;
};

/// Where each line of a text begins, for the text it was made of.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text);
  /// How many lines the text has: one more than its line ends.
  std::size_t line_count() const { return starts_.size(); }
  /// The bytes of line `line` of `text` without their end; empty past the
  /// last.
  std::string_view line(std::string_view text, std::size_t line) const;
  /// The line the byte at `offset` stands on.
  std::size_t line_of(std::size_t offset) const;
  /// The byte where line `line` begins; the text's end past the last.
  std::size_t start_of(std::size_t line) const;

 private:
  std::vector<std::size_t> starts_;
  std::size_t size_ = 0;
};

/// The byte in `line` (no line end) that `character` stands for: a
/// character past the end stands for the end, one within a character for
/// its start. A byte that is no UTF-8 counts as one unit, as U+FFFD.
std::size_t byte_in_line(std::string_view line, std::uint32_t character,
                         PositionEncoding encoding);

/// The character that the byte `byte` of `line` begins.
std::uint32_t character_in_line(std::string_view line, std::size_t byte,
                                PositionEncoding encoding);

/// The byte offset in `text` of `position`; the text's end for a line past
/// the last.
std::size_t offset_of(std::string_view text, const LineIndex& lines,
                      TextPosition position, PositionEncoding encoding);

/// The position of the byte `offset` of `text`.
TextPosition position_of(std::string_view text, const LineIndex& lines,
                         std::size_t offset, PositionEncoding encoding);

}  // namespace mkromcalls::server

#endif  // MKROMCALLS_SERVER_TEXT_POSITIONS_H_

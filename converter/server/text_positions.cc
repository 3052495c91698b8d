/*
 * Converts between byte offsets in a text and line-and-character positions. A LineIndex built once
 * from the text supplies line starts, and a walk over one line's characters converts the column in
 * either direction. The index keeps offsets but no text, so callers must pass the same text it was
 * built from.
 */
#include "server/text_positions.h"

#include <algorithm>

#include "page/page_text.h"

namespace mkromcalls::server {

namespace {

// The bytes and the code units of the character at the start of `bytes`.
struct Step {
  std::size_t bytes = 1;
  std::uint32_t units = 1;
};

Step step_at(std::string_view bytes, PositionEncoding encoding) {
  const std::size_t length = page::utf8_character_length(bytes);
  // An invalid byte still advances by one, which keeps the walks below moving.
  if (length == 0) return {1, 1};
  if (encoding == PositionEncoding::kUtf8) {
    return {length, static_cast<std::uint32_t>(length)};
  }
  // Past the Basic Multilingual Plane, a character is a surrogate pair.
  return {length, length == 4 ? 2u : 1u};
}

}  // namespace

LineIndex::LineIndex(std::string_view text) : size_(text.size()) {
  starts_.push_back(0);
  for (std::size_t at = 0; at < text.size(); ++at) {
    // The CR of a CR LF is skipped and its LF starts the next line, so the pair counts once.
    if (text[at] == '\n' ||
        (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'))) {
      starts_.push_back(at + 1);
    }
  }
}

std::size_t LineIndex::start_of(std::size_t line) const {
  return line < starts_.size() ? starts_[line] : size_;
}

std::string_view LineIndex::line(std::string_view text,
                                 std::size_t line) const {
  if (line >= starts_.size()) return {};
  const std::size_t start = starts_[line];
  std::size_t end = line + 1 < starts_.size() ? starts_[line + 1] : size_;
  // LF goes before CR so that CR LF is stripped whole; a lone CR is caught by the second test.
  if (end > start && text[end - 1] == '\n') --end;
  if (end > start && text[end - 1] == '\r') --end;
  return text.substr(start, end - start);
}

std::size_t LineIndex::line_of(std::size_t offset) const {
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

std::size_t byte_in_line(std::string_view line, std::uint32_t character,
                         PositionEncoding encoding) {
  std::size_t at = 0;
  std::uint32_t units = 0;
  while (at < line.size()) {
    const Step step = step_at(line.substr(at), encoding);
    // Stops before a character that would overshoot: in "a😀", character 2 gives byte 1, as the
    // pair would reach 3.
    if (units + step.units > character) break;
    units += step.units;
    at += step.bytes;
  }
  return at;
}

std::uint32_t character_in_line(std::string_view line, std::size_t byte,
                                PositionEncoding encoding) {
  std::size_t at = 0;
  std::uint32_t units = 0;
  while (at < byte && at < line.size()) {
    const Step step = step_at(line.substr(at), encoding);
    units += step.units;
    at += step.bytes;
  }
  return units;
}

std::size_t offset_of(std::string_view text, const LineIndex& lines,
                      TextPosition position, PositionEncoding encoding) {
  if (position.line >= lines.line_count()) return text.size();
  return lines.start_of(position.line) +
         byte_in_line(lines.line(text, position.line), position.character,
                      encoding);
}

TextPosition position_of(std::string_view text, const LineIndex& lines,
                         std::size_t offset, PositionEncoding encoding) {
  // An offset past the text falls on the last line, and character_in_line stops at that line's
  // end.
  const std::size_t line = lines.line_of(std::min(offset, text.size()));
  return {static_cast<std::uint32_t>(line),
          character_in_line(lines.line(text, line),
                            offset - lines.start_of(line), encoding)};
}

}  // namespace mkromcalls::server

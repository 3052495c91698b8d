/*
 * Checks line splitting, column conversion in both encodings, and the round trip between offsets
 * and positions. The sample texts mix line ends and character widths so that bytes, UTF-16 units
 * and lines give different numbers.
 */
#include "server/text_positions.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace mkromcalls::server {
namespace {

TEST(TextPositions, LinesEndInLfCrLfOrALoneCr) {
  const std::string text = "one\ntwo\r\nthree\rfour";
  const LineIndex lines(text);
  // The starts are 0, 4, 9 and 15; the CR LF after "two" takes bytes 7 and 8 and adds one line,
  // not two.
  ASSERT_EQ(lines.line_count(), 4u);
  EXPECT_EQ(lines.line(text, 0), "one");
  EXPECT_EQ(lines.line(text, 1), "two");
  EXPECT_EQ(lines.line(text, 2), "three");
  EXPECT_EQ(lines.line(text, 3), "four");
  EXPECT_EQ(lines.line(text, 4), "");
  EXPECT_EQ(lines.start_of(3), 15u);
  EXPECT_EQ(lines.start_of(9), text.size());
  EXPECT_EQ(lines.line_of(0), 0u);
  EXPECT_EQ(lines.line_of(8), 1u);  // the LF of CR LF
  EXPECT_EQ(lines.line_of(15), 3u);
  EXPECT_EQ(lines.line_of(14), 2u);  // the lone CR
  // A text that ends in a line end has an empty last line.
  EXPECT_EQ(LineIndex("a\r\n").line_count(), 2u);
  EXPECT_EQ(LineIndex("").line_count(), 1u);
}

struct ColumnCase {
  const char* behaviour;
  std::uint32_t character;
  PositionEncoding encoding;
  std::size_t byte;
};

// The literal is split because a hex escape takes in every hex digit after it: `\x80b` and `\xE9c`
// would each be read as one escape.
TEST(TextPositions, CharactersCountUtf16UnitsOrBytes) {
  // a, é (2 bytes, 1 unit), 😀 (4 bytes, 2 units), b, a byte of Latin-1, c.
  const std::string_view line =
      "a\xC3\xA9\xF0\x9F\x98\x80"
      "b\xE9"
      "c";
  // The characters begin at bytes 0, 1, 3, 7, 8 and 9, and at UTF-16 units 0, 1, 2, 4, 5 and 6;
  // the line is 10 bytes and 7 units long.
  const ColumnCase cases[] = {
      {"the start", 0, PositionEncoding::kUtf16, 0},
      {"after a", 1, PositionEncoding::kUtf16, 1},
      {"after é", 2, PositionEncoding::kUtf16, 3},
      {"within the pair stands for its start", 3, PositionEncoding::kUtf16, 3},
      {"after the pair", 4, PositionEncoding::kUtf16, 7},
      {"a bad byte is a unit", 6, PositionEncoding::kUtf16, 9},
      {"past the end is the end", 40, PositionEncoding::kUtf16, 10},
      {"bytes in UTF-8", 3, PositionEncoding::kUtf8, 3},
      {"within a character in UTF-8", 5, PositionEncoding::kUtf8, 3},
      {"after the emoji in UTF-8", 7, PositionEncoding::kUtf8, 7},
  };
  for (const ColumnCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    EXPECT_EQ(byte_in_line(line, row.character, row.encoding), row.byte);
  }
  EXPECT_EQ(character_in_line(line, 7, PositionEncoding::kUtf16), 4u);
  EXPECT_EQ(character_in_line(line, 10, PositionEncoding::kUtf16), 7u);
  EXPECT_EQ(character_in_line(line, 7, PositionEncoding::kUtf8), 7u);
}

TEST(TextPositions, OffsetsAndPositionsGoBothWays) {
  const std::string text = "x\r\n\xF0\x9F\x98\x80y\nz";
  const LineIndex lines(text);
  EXPECT_EQ(offset_of(text, lines, {1, 2}, PositionEncoding::kUtf16), 7u);
  EXPECT_EQ(offset_of(text, lines, {1, 4}, PositionEncoding::kUtf8), 7u);
  EXPECT_EQ(offset_of(text, lines, {5, 0}, PositionEncoding::kUtf16),
            text.size());
  const TextPosition y = position_of(text, lines, 7, PositionEncoding::kUtf16);
  EXPECT_EQ(y.line, 1u);
  EXPECT_EQ(y.character, 2u);
  const TextPosition z = position_of(text, lines, 9, PositionEncoding::kUtf8);
  EXPECT_EQ(z.line, 2u);
  EXPECT_EQ(z.character, 0u);
}

}  // namespace
}  // namespace mkromcalls::server

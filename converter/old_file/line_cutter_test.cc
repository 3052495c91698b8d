/*
 * The cutter is run here against two small takers that record what they are handed. One takes
 * lines singly and can ask to stop; the other also takes whole lines straight from the block. The
 * same bytes are fed in blocks of many sizes, because a line, a CR LF pair or a byte-order mark
 * may be split at any point and the result must not change. `finish` has to follow the last block,
 * or a last line without a line end would be lost.
 */
#include "old_file/line_cutter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace mkromcalls {
namespace {

// Keeps every line it is given, until it has `wanted`; takes none whole.
struct Lines {
  // Copied into a string, because the view may point into the cutter's own buffer, which is
  // cleared after the call.
  void line(std::string_view line) { lines.emplace_back(line); }
  bool has_enough() const { return lines.size() >= wanted; }
  // Returning `at` unmoved means nothing was taken, so the cutter passes the line to `line`
  // instead.
  const char* whole_lines(const char* at, const char*) { return at; }

  std::vector<std::string> lines;
  // The largest size there is, so by default the taker never has enough.
  std::size_t wanted = static_cast<std::size_t>(-1);
};

// The lines of `bytes` handed over `block` bytes at a time.
std::vector<std::string> cut(std::string_view bytes, std::size_t block) {
  Lines taker;
  LineCutter<Lines> cutter(taker);
  for (std::size_t at = 0; at < bytes.size(); at += block) {
    // With a taker that never has enough, no bytes come back: an unfinished line waits inside the
    // cutter.
    EXPECT_EQ(cutter.bytes(bytes.substr(at, block)), "");
  }
  cutter.finish();
  return taker.lines;
}

struct CutCase {
  const char* behaviour;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(LineCutter, EveryLineEndEndsALineWhereverTheBlocksEnd) {
  const CutCase cases[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"LF", "a\nb\n", {"a", "b"}},
      {"CR", "a\rb\r", {"a", "b"}},
      {"empty lines", "a\r\n\r\n\n\rb\r\n", {"a", "", "", "", "b"}},
      {"a CR before a CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"an LF before a CR", "a\n\rb", {"a", "", "b"}},
      {"the last line without its end", "a\r\nlast", {"a", "last"}},
      {"nothing", "", {}},
      {"one empty line", "\r\n", {""}},
      {"a long line",
       std::string(40000, 'x') + "\r\ny",
       {std::string(40000, 'x'), "y"}},
      {"a byte-order mark opens the file",
       "\xEF\xBB\xBF; x\r\ny",
       {"; x", "y"}},
      {"a byte-order mark on a later line is a line's",
       "a\r\n\xEF\xBB\xBF"
       "b",
       {"a",
        "\xEF\xBB\xBF"
        "b"}},
      {"an end-of-file byte after the last line end", "a\r\n\x1a", {"a"}},
      {"an end-of-file byte ending the last line", "a\r\nb\x1a", {"a", "b"}},
      {"an end-of-file byte alone", "\x1a", {}},
      {"a byte-order mark alone", "\xEF\xBB\xBF", {}},
      {"a byte-order mark and an end-of-file byte", "\xEF\xBB\xBF\x1a", {}},
      {"a byte-order mark and an empty line", "\xEF\xBB\xBF\r\n", {""}},
      {"an end-of-file byte inside a line is a line's",
       "a\x1a"
       "b\r\nc",
       {"a\x1a"
        "b",
        "c"}},
      {"only the last end-of-file byte is passed over",
       "a\r\n\x1a\x1a",
       {"a", "\x1a"}},
  };
  for (const CutCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    // Sizes go 1 to 8, then 1005, 2002 and so on, which keeps the 40000-byte line quick. The + 1
    // gives the empty input one round, in which only `finish` is called.
    for (std::size_t block = 1; block <= row.bytes.size() + 1;
         block += block < 8 ? 1 : 997) {
      SCOPED_TRACE("blocks of " + std::to_string(block));
      EXPECT_EQ(cut(row.bytes, block), row.lines);
    }
  }
}

TEST(LineCutter, StopsOnceTheTakerHasEnoughAndGivesBackTheRestFromALineStart) {
  for (const std::string bytes :
       {"a\r\nb\r\nc\r\nd", "a\rb\rc\rd", "a\nb\nc\nd"}) {
    SCOPED_TRACE(bytes);
    Lines taker;
    taker.wanted = 2;
    LineCutter<Lines> cutter(taker);
    // The cutter must step over the whole line end before it stops: for CR LF the rest is
    // "c\r\nd", not "\nc\r\nd". `rest` is a view into `bytes`.
    const std::string_view rest = cutter.bytes(bytes);
    EXPECT_EQ(taker.lines, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rest.front(), 'c');
    // With the limit lifted, the same cutter goes on from the rest; "d" has no line end and comes
    // out only at `finish`.
    taker.wanted = static_cast<std::size_t>(-1);
    EXPECT_EQ(cutter.bytes(rest), "");
    cutter.finish();
    EXPECT_EQ(taker.lines, (std::vector<std::string>{"a", "b", "c", "d"}));
  }
}

// Takes whole every line that starts with "W" and ends before the end of
// the bytes at hand; checks that it is offered only line starts.
struct WholeW {
  void line(std::string_view line) {
    lines.push_back("line " + std::string(line));
  }
  bool has_enough() const { return false; }
  const char* whole_lines(const char* at, const char* end) {
    // The start of a block is accepted first, so at[-1] is read only when a byte of this block
    // comes before it.
    EXPECT_TRUE(at == start || at[-1] == '\n' || at[-1] == '\r')
        << "offered the middle of a line";
    while (at < end && *at == 'W') {
      const char* const stop = find_line_end(at, end);
      // Both CR and LF must be at hand. When no line end is found, `stop` equals `end` and the
      // size test breaks off before `stop` is read. "W2\r" at the end of a block is thus left to
      // the cutter.
      if (end - stop < 2 || stop[0] != '\r' || stop[1] != '\n') break;
      lines.push_back("whole " + std::string(at, stop));
      at = stop + 2;
    }
    return at;
  }

  std::vector<std::string> lines;
  const char* start = nullptr;
};

TEST(LineCutter, OffersWholeLinesOnlyFromALineStartAndNeverTheFirstLine) {
  const std::string bytes = "W0\r\nW1\r\nx\r\nW2\r\nW3\r\ny";
  for (std::size_t block = 1; block <= bytes.size(); ++block) {
    SCOPED_TRACE("blocks of " + std::to_string(block));
    WholeW taker;
    LineCutter<WholeW> cutter(taker);
    for (std::size_t at = 0; at < bytes.size(); at += block) {
      // Set before each call, since the taker compares against the block being cut now.
      taker.start = bytes.data() + at;
      EXPECT_EQ(cutter.bytes(std::string_view(bytes).substr(at, block)), "");
    }
    cutter.finish();
    // Each line once, in order, whichever way it was taken; the first
    // always as a line, so that a byte-order mark is seen.
    ASSERT_EQ(taker.lines.size(), 6u);
    EXPECT_EQ(taker.lines[0], "line W0");
    const char* const names[] = {"W0", "W1", "x", "W2", "W3", "y"};
    for (std::size_t line = 0; line < 6; ++line) {
      const std::string& got = taker.lines[line];
      // Drops the "line " or "whole " tag, as the block size decides which of the two a line gets.
      EXPECT_EQ(got.substr(got.find(' ') + 1), names[line]);
    }
    // Only with all bytes in one block is the route certain: W0 goes by `line`, W1 is taken whole,
    // x stops the run, then W2 and W3 are taken whole.
    if (block == bytes.size()) {
      EXPECT_EQ(taker.lines[1], "whole W1");
      EXPECT_EQ(taker.lines[3], "whole W2");
    }
  }
}

}  // namespace
}  // namespace mkromcalls

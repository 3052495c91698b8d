/*
 * Runs include files through the header reader one line at a time and checks which parts of the
 * header they fill. Edited files start from plain(kList), with single lines replaced or added, and
 * go to HeaderRead, which does the whole read in its constructor. The tests then compare the last
 * step returned and the parts filled up to that point.
 */
#include "old_file/old_header_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/include_format.h"
#include "old_files.h"

namespace mkromcalls {
namespace {

using testing_support::kList;
using testing_support::plain;
using testing_support::replaced;

// The CR LF lines of `text`, without their line ends.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    // Steps over the CR LF, so the last line must end in one too. An empty line comes out as an
    // empty string.
    at = end + 2;
  }
  return lines;
}

// A header read line by line up to its size equate, or until refused.
struct HeaderRead {
  OldFileParts parts;
  // Lives as long as the parts, whose text pieces are views of bytes the arena holds.
  NotesArena arena;
  // Stays kMore when the lines run out before the size equate, which tells that case from both
  // endings.
  OldHeaderReader::Step last = OldHeaderReader::Step::kMore;

  explicit HeaderRead(const std::string& file) {
    PersonsLines persons_lines(parts);
    OldHeaderReader reader(parts, arena, persons_lines);
    // The reader collects lines in the arena's open piece, so one must be open before the first
    // line.
    arena.open();
    for (const std::string& line : lines_of(file)) {
      last = reader.line(line);
      if (last != OldHeaderReader::Step::kMore) break;
    }
  }
};

TEST(OldHeaderReader, TheToolsHeaderGivesItsSizeAndNothingElse) {
  const HeaderRead read(plain(kList));
  EXPECT_EQ(read.last, OldHeaderReader::Step::kDone);
  EXPECT_EQ(read.parts.jump_table_size, std::optional<std::int32_t>(100));
  EXPECT_TRUE(read.parts.text_before_header.empty());
  EXPECT_FALSE(read.parts.header_differs);
  EXPECT_FALSE(read.parts.credit_of_another_build);
  EXPECT_FALSE(read.parts.size_line_differs);
  for (const std::string_view after : read.parts.header.after_text) {
    EXPECT_TRUE(after.empty());
  }
}

TEST(OldHeaderReader, APersonsLinesKeepTheirPlaces) {
  std::string file = "; my project\r\n\r\n" + plain(kList);
  // A line after the title, and a comment after the line that names the
  // list's source.
  file = replaced(file, "; TI-92+ ROM Entry Points\r\n",
                  "; TI-92+ ROM Entry Points\r\n; from ROM 2.09\r\n");
  file = replaced(file, "Texas Instrument (c)", "Texas Instrument (c) ; ok");
  const HeaderRead read(file);
  ASSERT_EQ(read.last, OldHeaderReader::Step::kDone);
  ASSERT_EQ(read.parts.text_before_header.size(), 1u);
  EXPECT_EQ(read.parts.text_before_header[0], "; my project\r\n\r\n");
  using include_format::kHeaderTitle;
  ASSERT_EQ(read.parts.header.lines_after[kHeaderTitle].size(), 1u);
  EXPECT_EQ(read.parts.header.lines_after[kHeaderTitle][0],
            "; from ROM 2.09\r\n");
  // Places count the tool's own lines, so the line added after the title does not shift this one:
  // it is still two below the title.
  EXPECT_EQ(read.parts.header.after_text[kHeaderTitle + 2], " ; ok");
  EXPECT_FALSE(read.parts.header_differs);
}

TEST(OldHeaderReader, AnotherBuildsCreditAndAnEditedSizeLineAreTold) {
  std::string file = plain(kList);
  // The credit line's end: the first line break after the name that has a separator line behind
  // it.
  const std::size_t credit = file.find("\r\n;--", file.find("DoorsOS"));
  // Searching back from just before that break finds the previous one, so exactly one line is
  // replaced and both breaks stay.
  const std::size_t start = file.rfind("\r\n", credit - 1) + 2;
  file.replace(start, credit - start, "; Someone Else  -  someone@example.org");
  file =
      replaced(file, "JUMP_TABLE_SIZE\tequ\t100", "JUMP_TABLE_SIZE  EQU 100");
  const HeaderRead read(file);
  ASSERT_EQ(read.last, OldHeaderReader::Step::kDone);
  EXPECT_TRUE(read.parts.credit_of_another_build);
  EXPECT_TRUE(read.parts.size_line_differs);
  EXPECT_EQ(read.parts.jump_table_size, std::optional<std::int32_t>(100));
}

TEST(OldHeaderReader, AFileWhoseHeaderIsNotTheToolsIsRefused) {
  // The first has no header at all; the second differs from the tool's only in its title.
  const std::string files[] = {
      "; my own include file\r\nFOO equ 1\r\n",
      replaced(plain(kList), "; TI-92+ ROM Entry Points", "; My Entry Points"),
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file.substr(0, 40));
    EXPECT_EQ(HeaderRead(file).last, OldHeaderReader::Step::kForeign);
  }
}

}  // namespace
}  // namespace mkromcalls

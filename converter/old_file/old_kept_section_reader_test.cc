/*
 * Checks the two readers of the kept section apart from each other and without a whole file around
 * them. Set lines go straight to OldKeptSectionReader, as if the heading had already been read,
 * and heading lines go to KeptHeadingReader through heading_of. In both cases the caller opens the
 * arena's piece first and has a closing step to do at the end.
 */
#include "old_file/old_kept_section_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "old_files.h"

namespace mkromcalls {
namespace {

// The CR LF lines of `text`, without their line ends.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST(OldKeptSectionReader, SetsFollowTheirNamesWithAPersonsLinesAmongThem) {
  OldFileParts parts;
  NotesArena arena;
  PersonsLines persons_lines(parts);
  OldKeptSectionReader reader(parts, arena, persons_lines);
  arena.open();
  for (const std::string& line :
       lines_of("; before the sets\r\n;@ BETA\r\n;|; Use : x\r\n; mine\r\n"
                ";@ GAMMA\r\n;|; Use : y\r\n")) {
    reader.line(line);
  }
  // BETA's lines were closed by GAMMA's name line; no name follows GAMMA, so only this call stores
  // its lines.
  reader.finish();
  ASSERT_EQ(parts.kept_section_text.size(), 1u);
  EXPECT_EQ(parts.kept_section_text[0], "; before the sets\r\n");
  ASSERT_EQ(parts.kept.size(), 2u);
  EXPECT_EQ(parts.kept[0].name, "BETA");
  // The mark at the start of the note line stays, and so does the unmarked line after it.
  EXPECT_EQ(parts.kept[0].lines, ";|; Use : x\r\n; mine\r\n");
  EXPECT_EQ(parts.kept[1].name, "GAMMA");
  EXPECT_EQ(parts.kept[1].lines, ";|; Use : y\r\n");
}

// What a heading reader makes of `lines`, one at a time: the last step.
KeptHeadingReader::Step heading_of(const std::vector<std::string>& lines,
                                   OldFileParts& parts, NotesArena& arena) {
  PersonsLines persons_lines(parts);
  KeptHeadingReader heading(parts, arena, persons_lines);
  arena.open();
  // Must come first: it sets the count by which line() picks the heading line to expect.
  EXPECT_TRUE(heading.first_line(lines.front()));
  KeptHeadingReader::Step step = KeptHeadingReader::Step::kMore;
  for (std::size_t at = 1; at < lines.size(); ++at) {
    step = heading.line(lines[at]);
    // Either ending resets that count, so a further line would be matched against the heading's
    // first line again.
    if (step != KeptHeadingReader::Step::kMore) break;
  }
  if (step == KeptHeadingReader::Step::kWhole) {
    // keep() stores the additions in the arena, so the piece the heading stood in is closed before
    // it.
    arena.close();
    heading.keep();
  }
  return step;
}

TEST(KeptHeadingReader, TheHeadingWholeKeepsWhatAPersonAddedToIt) {
  std::vector<std::string> lines = lines_of(testing_support::kKeptHeading);
  lines[1] += "  ; ours";
  // Comes when two heading lines have been read, so it is filed after the second, at index 1.
  lines.insert(lines.begin() + 2, "; a line of mine");
  OldFileParts parts;
  NotesArena arena;
  EXPECT_EQ(heading_of(lines, parts, arena), KeptHeadingReader::Step::kWhole);
  EXPECT_EQ(parts.kept_heading.after_text[1], "  ; ours");
  EXPECT_EQ(parts.kept_heading.lines_after[1], "; a line of mine\r\n");
}

TEST(KeptHeadingReader, AHeadingCutShortIsText) {
  std::vector<std::string> lines = lines_of(testing_support::kKeptHeading);
  // Two heading lines match, then a separator stands where the third is due, which ends the
  // attempt.
  lines.resize(2);
  lines.push_back(
      ";--------------------------------------------------------------");
  OldFileParts parts;
  NotesArena arena;
  EXPECT_EQ(heading_of(lines, parts, arena),
            KeptHeadingReader::Step::kNotHeading);
}

}  // namespace
}  // namespace mkromcalls

/*
 * Checks the Markdown page as text in memory, from pages built by markdown_of or, where lines
 * outside the entries are needed, by calls made in the test. The expected pieces are exact, down
 * to blank lines and fences, so a change of layout shows here.
 */
#include "page/markdown_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/byte_streams.h"
#include "format/include_writer.h"

namespace mkromcalls::page {
namespace {

std::string markdown_of(const std::vector<PageEntry>& entries,
                        const std::vector<KeptPageSet>& kept = {}) {
  StringSink sink;
  const auto out = std::make_unique<BlockWriter>(sink);
  MarkdownPage page(*out);
  for (const PageEntry& entry : entries) page.entry(entry);
  for (const KeptPageSet& set : kept) page.kept(set);
  PageFigures figures;
  figures.entries = entries.size();
  page.end(figures);
  EXPECT_TRUE(out->flush());
  return sink.bytes;
}

// Empty notes make an entry without notes: both has_notes and noted are false, so it gets the line
// in their place and no link in the contents.
PageEntry entry_of(std::string_view name, std::string_view notes) {
  PageEntry entry;
  entry.name = name;
  entry.call_number = 0x10;
  entry.offset = 64;
  entry.notes = notes;
  entry.has_notes = !notes.empty();
  entry.noted = !notes.empty();
  entry.equates = "Name equ _ROM_CALL_10\n";
  return entry;
}

TEST(MarkdownPage, AnEntryIsAHeadingWithItsNotesInACodeBlock) {
  const std::string page = markdown_of({entry_of("Draw_Str", "; *Use*: x\n")});
  EXPECT_NE(page.find("## Draw\\_Str\n\n`_ROM_CALL_10` \xC2\xB7 offset 64\n\n"
                      "```\n; *Use*: x\n```\n\n"
                      "```\nName equ _ROM_CALL_10\n```\n\n"),
            std::string::npos);
}

// The longest run of backticks in the notes is four, so the fence has five; the markup stays as
// typed and only the bad byte 0xFF becomes U+FFFD.
TEST(MarkdownPage, NotesHoldingFencesCannotCloseTheirBlock) {
  const std::string page =
      markdown_of({entry_of("A", "; ```\n; ````\n</pre><b>\xFF\n")});
  EXPECT_NE(page.find("`````\n; ```\n; ````\n</pre><b>\xEF\xBF\xBD\n`````\n"),
            std::string::npos);
}

// The first entry named Contents takes the anchor contents, the second contents-1, and the page's
// own heading, which comes later, contents-2.
TEST(MarkdownPage, TheContentsLinkTheEntriesWithNotesByTheForgesAnchors) {
  const std::string page =
      markdown_of({entry_of("Contents", "; a\n"), entry_of("Plain", ""),
                   entry_of("Contents", "; b\n")},
                  {{"Gone_1", 3, "; kept\n"}});
  // The page's own Contents heading comes after two entries of the name.
  const std::size_t contents = page.find("## Contents\n\n- [");
  ASSERT_NE(contents, std::string::npos);
  // Comparing to the end of the page also shows that nothing follows the contents.
  EXPECT_EQ(page.substr(contents),
            "## Contents\n\n- [Contents](#contents)\n"
            "- [Contents](#contents-1)\n");
  EXPECT_NE(page.find("### Gone\\_1\n\nwas `_ROM_CALL_3`\n\n```\n; kept\n```"),
            std::string::npos);
  EXPECT_EQ(page.find("[Plain]"), std::string::npos);
}

TEST(MarkdownPage, LinesOutsideTheEntriesStandWhereTheyStood) {
  StringSink sink;
  const auto out = std::make_unique<BlockWriter>(sink);
  MarkdownPage page(*out);
  page.file_text(FilePlace::kTop, "; ours *all*\n");
  page.entry(entry_of("A", "; a\n"));
  page.file_text(FilePlace::kEnd, "; the end\n");
  page.end({});
  ASSERT_TRUE(out->flush());
  const std::string& text = sink.bytes;
  const std::size_t top =
      text.find("## At the top of romcalls\\.h\n\n```\n; ours *all*\n```\n");
  const std::size_t end =
      text.find("## At the end of romcalls\\.h\n\n```\n; the end\n```\n");
  ASSERT_NE(top, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  // The line end in the search keeps it from finding the heading "At the top", which begins with
  // the same letter.
  EXPECT_LT(top, text.find("## A\n"));
  EXPECT_GT(end, text.find("## A\n"));
}

TEST(MarkdownPage, APageWithoutNotesSaysSo) {
  const std::string page = markdown_of({entry_of("A", "")});
  EXPECT_NE(page.find("No notes yet.\n\n"), std::string::npos);
  EXPECT_NE(page.find("## Contents\n\nNo entry has notes yet.\n"),
            std::string::npos);
}

}  // namespace
}  // namespace mkromcalls::page

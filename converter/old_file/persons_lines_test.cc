/*
 * Checks that a person's lines are kept as they stand or turned into comments, and that the names
 * they use are recorded in the parts. The same lines go through the string and the arena
 * overloads, which must agree.
 */
#include "old_file/persons_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mkromcalls {
namespace {

TEST(PersonsLines, ALineThatDefinesAToolsSymbolIsKeptAsAComment) {
  const struct {
    const char* line;
    const char* kept;
    bool retired;
  } rows[] = {
      {"MY_ALIAS\tequ\tdoorsos::Alpha", "MY_ALIAS\tequ\tdoorsos::Alpha\r\n",
       false},
      {"; a note", "; a note\r\n", false},
      {"tios::Alpha equ _ROM_CALL_5", ";tios::Alpha equ _ROM_CALL_5\r\n", true},
      {"JUMP_TABLE_SIZE equ 7", ";JUMP_TABLE_SIZE equ 7\r\n", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    // Fresh parts for each row, because lines_retired is set and never cleared by the keeping.
    OldFileParts parts;
    PersonsLines persons_lines(parts);
    std::string text;
    persons_lines.keep(row.line, text);
    EXPECT_EQ(text, row.kept);
    EXPECT_EQ(parts.lines_retired, row.retired);
    // Into the arena the same.
    NotesArena arena;
    // A piece must be open before a line is appended, and close hands back its text.
    arena.open();
    persons_lines.keep(row.line, arena);
    EXPECT_EQ(arena.close(), row.kept);
  }
}

TEST(PersonsLines, TheEntriesALineUsesUnderThePrefixesAreNoted) {
  OldFileParts parts;
  PersonsLines persons_lines(parts);
  std::string text;
  // Gamma stands behind the semicolon, so of the three prefixed names only Alpha and Beta count.
  persons_lines.keep("MY equ doorsos::Alpha+romfunc::Beta ; tios::Gamma", text);
  persons_lines.keep("; doorsos::Delta in a comment", text);
  ASSERT_EQ(parts.name_uses.size(), 1u);
  EXPECT_EQ(parts.name_uses[0].line,
            "MY equ doorsos::Alpha+romfunc::Beta ; tios::Gamma");
  EXPECT_EQ(parts.name_uses[0].names,
            (std::vector<std::string>{"Alpha", "Beta"}));
}

}  // namespace
}  // namespace mkromcalls

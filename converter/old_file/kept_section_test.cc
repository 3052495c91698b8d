/*
 * These tests check which notes survive when entries leave the list, and what a returning entry
 * gets back. Most build an old file as text, read it through OldNotes, take some entries and look
 * at the sets left over. The last two call the free functions directly on short strings. The sets
 * hold views, so each test keeps its OldNotes alive while it compares them.
 */
#include "old_file/kept_section.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "old_file/old_notes.h"
#include "old_files.h"

namespace mkromcalls {
namespace {

using testing_support::kBetaNotes;
using testing_support::kept_section;
using testing_support::kList;
using testing_support::plain;
using testing_support::replaced;
using testing_support::with_notes;

// The sets the kept section of a new file holds, once `taken` have taken
// their blocks from `old`.
std::vector<KeptNotes> left_over(OldNotes& notes,
                                 const std::vector<std::string>& taken) {
  // Only the effect on the block matters here: once taken, it no longer counts as left over.
  for (const std::string& name : taken) notes.take(name);
  notes.read_to_end();
  // The KeptSection is a temporary, but the parts and arena behind the views belong to `notes`,
  // which the caller holds.
  return KeptSection(notes.parts(), notes.arena()).notes_left_over();
}

TEST(KeptSection, SetsKeptBeforeComeFirstThenTheGoneBlocksInFileOrder) {
  // OMEGA stands last in the file yet is expected first, so plain file order would fail this test.
  const std::string old =
      with_notes(with_notes(plain(kList), "ALPHA", "; mine\r\n"), "BETA",
                 kBetaNotes) +
      kept_section({{"OMEGA", "; from long ago\r\n"}});
  const std::unique_ptr<OldNotes> notes = OldNotes::read(old);
  ASSERT_NE(notes, nullptr);
  const std::vector<KeptNotes> sets = left_over(*notes, {"GAMMA"});
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].name, "OMEGA");
  EXPECT_TRUE(sets[0].marked);
  EXPECT_EQ(sets[0].lines, ";|; from long ago\r\n");
  EXPECT_EQ(sets[1].name, "ALPHA");
  EXPECT_FALSE(sets[1].marked);
  EXPECT_EQ(sets[1].lines, "; mine\r\n");
  EXPECT_EQ(sets[2].name, "BETA");
  EXPECT_EQ(sets[2].lines, kBetaNotes);
}

TEST(KeptSection, AGoneBlockWithOnlyCommentsKeepsTheTemplateAndThem) {
  const std::string old =
      replaced(plain(kList), "romfunc::BETA \tequ\t_ROM_CALL_2",
               "romfunc::BETA \tequ\t_ROM_CALL_2 ; used by the clock");
  const std::unique_ptr<OldNotes> notes = OldNotes::read(old);
  ASSERT_NE(notes, nullptr);
  // BETA is the one entry left out, and its only addition is the comment after the equate.
  const std::vector<KeptNotes> sets = left_over(*notes, {"ALPHA", "GAMMA"});
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].lines,
            testing_support::fresh("BETA") + "; used by the clock\r\n");
}

TEST(KeptSection, AGoneBlockWithNothingOfAPersonsLeavesNothing) {
  const std::string old = plain(kList);
  const std::unique_ptr<OldNotes> notes = OldNotes::read(old);
  ASSERT_NE(notes, nullptr);
  // BETA is not taken either, but its block holds just the fresh template, so it yields no set.
  EXPECT_TRUE(left_over(*notes, {"ALPHA"}).empty());
}

TEST(KeptSection, LinesTakenBackLoseTheirMarksAndDefineNothing) {
  OldFileParts::KeptSet kept;
  // One line with a mark to lose, one that also defines a symbol and must become a comment, and
  // one without a mark that must pass unchanged.
  kept.lines = ";|; Function : BETA (x)\r\n;|tios::BETA equ 4\r\n; mine\r\n";
  NotesArena arena;
  EXPECT_EQ(lines_taken_back(kept, arena),
            "; Function : BETA (x)\r\n;tios::BETA equ 4\r\n; mine\r\n");
}

TEST(KeptSection, NotesWithASeparatorLineCannotBeTakenBack) {
  // A lone ";" is an ordinary comment line, not a separator.
  EXPECT_TRUE(can_take_back("; Use : x\r\n;\r\n"));
  EXPECT_FALSE(can_take_back(
      "; Use : x\r\n"
      ";--------------------------------------------------------------\r\n"));
}

}  // namespace
}  // namespace mkromcalls

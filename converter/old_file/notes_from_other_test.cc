/*
 * Checks how NotesFromOther merges two files' notes when it is added as a step to one of them.
 * Both files are read first, the step is built on the other file's notes and added to this file's,
 * and only then are entries taken, because the merge happens during take. The strings, both
 * OldNotes and the step stay alive until the last check.
 */
#include "old_file/notes_from_other.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "old_file/old_notes.h"
#include "old_files.h"

namespace mkromcalls {
namespace {

using testing_support::kBetaNotes;
using testing_support::kList;
using testing_support::plain;
using testing_support::with_notes;

TEST(NotesFromOther, AnEntryWithNothingHereTakesWhatItHasThere) {
  const std::string mine = "; Function : ALPHA (mine)\r\n";
  const std::string here = with_notes(plain(kList), "ALPHA", mine);
  // There the entries stand in another order: each is found by name.
  const std::string there = with_notes(
      with_notes(
          plain("JUMP_TABLE_SIZE = 100\nGAMMA = 0\nBETA = 8\nALPHA = 4\n"),
          "ALPHA", "; Function : ALPHA (theirs)\r\n"),
      "BETA", kBetaNotes);
  const std::unique_ptr<OldNotes> here_notes = OldNotes::read(here);
  const std::unique_ptr<OldNotes> there_notes = OldNotes::read(there);
  ASSERT_NE(here_notes, nullptr);
  ASSERT_NE(there_notes, nullptr);
  NotesFromOther from_there(*there_notes);
  here_notes->add_step(from_there);

  // Both sides have notes for ALPHA and they differ, so apply leaves this file's lines and origin
  // alone and only sets differs_from_other.
  const ForEntry alpha = here_notes->take("ALPHA");
  EXPECT_EQ(alpha.notes.lines, std::optional<std::string_view>(mine));
  EXPECT_EQ(alpha.origin, ForEntry::Origin::kOwnBlock);
  EXPECT_TRUE(alpha.differs_from_other);

  // BETA has nothing here, so apply copies the other file's notes and marks their origin; taking
  // them over is not counted as a difference.
  const ForEntry beta = here_notes->take("BETA");
  EXPECT_EQ(beta.notes.lines, std::optional<std::string_view>(kBetaNotes));
  EXPECT_EQ(beta.origin, ForEntry::Origin::kOtherFile);
  EXPECT_FALSE(beta.differs_from_other);

  // GAMMA is empty on both sides: apply returns before it changes the entry.
  const ForEntry gamma = here_notes->take("GAMMA");
  EXPECT_FALSE(gamma.holds_anything());
  EXPECT_FALSE(gamma.differs_from_other);
}

TEST(NotesFromOther, TheSameNotesOnBothSidesDifferInNothing) {
  const std::string file = with_notes(plain(kList), "BETA", kBetaNotes);
  const std::unique_ptr<OldNotes> here = OldNotes::read(file);
  // A second read of the same string gives separate notes with equal text, so this passes only if
  // the texts are compared by content.
  const std::unique_ptr<OldNotes> there = OldNotes::read(file);
  ASSERT_NE(here, nullptr);
  ASSERT_NE(there, nullptr);
  NotesFromOther from_there(*there);
  here->add_step(from_there);
  here->take("ALPHA");
  const ForEntry beta = here->take("BETA");
  EXPECT_EQ(beta.origin, ForEntry::Origin::kOwnBlock);
  EXPECT_FALSE(beta.differs_from_other);
}

}  // namespace
}  // namespace mkromcalls

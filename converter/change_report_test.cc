/*
 * Pins the report's exact text, CR LF line ends and closing blank line included, by feeding a
 * ChangeReport by hand and comparing what text() returns. One shared set of changes is told in
 * both moods; the other tests take the limits on names, the sentence about programs and the
 * jump-table size one at a time.
 */
#include "change_report.h"

#include <gtest/gtest.h>

#include <string>

namespace mkromcalls {
namespace {

TEST(ChangeReport, SaysInOneLineThatNothingChanged) {
  ChangeReport report;
  report.sizes(1500, 1500);
  EXPECT_FALSE(report.any());
  EXPECT_EQ(report.text(), "No entry is gone, moved or new.\r\n\r\n");
}

// One of each change, in the order a run meets them.
void fill(ChangeReport& report) {
  // Gone and moved entries are mixed on purpose, so that the expected text proves the grouping as
  // well as the order within a group.
  report.sizes(1500, 1600);
  report.moved("Timer_Batt", 0x1, 0xFA);
  report.added("NewCall");
  // The same name is reported as added and as back, so it must appear in both the New and the Back
  // line.
  report.came_back("NewCall");
  report.gone("OldCall", 0x2AF, true);
  // A large call number and zero: the name is written in hexadecimal without leading zeros, and 0
  // is a call number like the others.
  report.moved("Other", 0x3FFFFFFF, 0);
  report.gone("Plain", 0, false);
  // Without an old call number the line has no "(was ...)" part, unlike the entry above, whose
  // number is 0.
  report.gone("Edited", std::nullopt, false);
  report.unknown_move("Bare", 0x10);
}

TEST(ChangeReport, GivesALineToEachEntryGoneOrMovedAndSaysWhatItMeans) {
  ChangeReport report;
  fill(report);
  EXPECT_TRUE(report.any());
  // Gone first, then moved, each in the order it came, then what that
  // means; call numbers as the include file names them.
  EXPECT_EQ(report.text(),
            "Gone: OldCall (was _ROM_CALL_2AF); its notes are kept at the "
            "end of romcalls.h.\r\n"
            "Gone: Plain (was _ROM_CALL_0).\r\n"
            "Gone: Edited.\r\n"
            "Moved: Timer_Batt from _ROM_CALL_1 to _ROM_CALL_FA.\r\n"
            "Moved: Other from _ROM_CALL_3FFFFFFF to _ROM_CALL_0.\r\n"
            "Bare is at _ROM_CALL_10; its old block gave no call number.\r\n"
            "Programs that use a gone entry no longer assemble; programs "
            "built before call the wrong routine for a moved entry until "
            "they are built again.\r\n"
            "New: 1 entry: NewCall.\r\n"
            "Back: 1 entry takes back its notes from the end of "
            "romcalls.h: NewCall.\r\n"
            "JUMP_TABLE_SIZE is now 1600 (was 1500).\r\n\r\n");
}

// Takes the same changes as the test before, so the two texts differ only by mood. The Moved lines
// and the line for Bare stay word for word the same.
TEST(ChangeReport, ACheckTellsWhatWouldBeDoneNeverWhatWasDone) {
  ChangeReport report(ChangeReport::Mood::kWould);
  fill(report);
  EXPECT_EQ(report.text(),
            "Gone: OldCall (was _ROM_CALL_2AF); its notes would be kept at "
            "the end of romcalls.h.\r\n"
            "Gone: Plain (was _ROM_CALL_0).\r\n"
            "Gone: Edited.\r\n"
            "Moved: Timer_Batt from _ROM_CALL_1 to _ROM_CALL_FA.\r\n"
            "Moved: Other from _ROM_CALL_3FFFFFFF to _ROM_CALL_0.\r\n"
            "Bare is at _ROM_CALL_10; its old block gave no call number.\r\n"
            "Programs that use a gone entry would no longer assemble; "
            "programs built before call the wrong routine for a moved entry "
            "until they are built again.\r\n"
            "New: 1 entry: NewCall.\r\n"
            "Back: 1 entry would take back its notes from the end of "
            "romcalls.h: NewCall.\r\n"
            "JUMP_TABLE_SIZE would be 1600 (is 1500).\r\n\r\n");
}

TEST(ChangeReport, WhatItMeansFollowsOnlyGoneOrMovedEntries) {
  const struct {
    const char* behaviour;
    bool gone;
    bool moved;
    bool unknown;
    std::string meaning;  // "" for none
  } cases[] = {
      {"gone only", true, false, false,
       "Programs that use a gone entry no longer assemble.\r\n"},
      {"moved only", false, true, false,
       "Programs built before call the wrong routine for a moved entry "
       "until they are built again.\r\n"},
      {"no call number to compare", false, false, true, ""},
      {"new entries only", false, false, false, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.behaviour);
    ChangeReport report;
    // Each row has a new entry, so a New line always follows and marks where the sentence about
    // programs must end.
    report.added("N");
    if (row.gone) report.gone("G", 1, false);
    if (row.moved) report.moved("M", 1, 2);
    if (row.unknown) report.unknown_move("U", 3);
    const std::string text = report.text();
    // The sentence starts with a capital P whether it speaks of gone entries, moved ones or both,
    // so one search finds it or shows that it is absent.
    const std::size_t at = text.find("Programs");
    if (row.meaning.empty()) {
      EXPECT_EQ(at, std::string::npos) << text;
    } else {
      EXPECT_EQ(text.substr(at, row.meaning.size()), row.meaning);
      // The New line must come directly after the meaning, so a longer sentence than the expected
      // one fails here.
      EXPECT_EQ(text.substr(at + row.meaning.size(), 5), "New: ");
    }
  }
}

TEST(ChangeReport, EntriesWithoutAnOldCallNumberAreBoundedLikeTheNew) {
  ChangeReport report;
  // With ten shown, 301 entries leave 291 to be counted in the closing line.
  for (int entry = 0; entry < 301; ++entry) {
    report.unknown_move("E" + std::to_string(entry),
                        static_cast<std::uint32_t>(entry));
  }
  std::string expected;
  for (int entry = 0; entry < 10; ++entry) {
    // Call numbers are printed in hexadecimal, but below ten the digits are the same as in
    // decimal, so std::to_string can spell them.
    expected += "E" + std::to_string(entry) + " is at _ROM_CALL_" +
                (entry < 10 ? std::to_string(entry) : "") +
                "; its old block gave no call number.\r\n";
  }
  expected += "And 291 more entries whose old blocks gave no call number.\r\n";
  // Nothing else may stand in the report: neither the line that nothing changed nor the sentence
  // about programs.
  EXPECT_EQ(report.text(), expected + "\r\n");
}

TEST(ChangeReport, EntriesWhoseNotesComeBackAreNamedLikeTheNew) {
  ChangeReport report;
  // Two more than are named, so both lists must stop at N9 and count the same rest, each on its
  // own.
  for (int entry = 0; entry < 12; ++entry) {
    report.added("N" + std::to_string(entry));
    report.came_back("N" + std::to_string(entry));
  }
  EXPECT_EQ(report.text(),
            "New: 12 entries: N0, N1, N2, N3, N4, N5, N6, N7, N8, N9 and 2 "
            "more.\r\n"
            "Back: 12 entries take back their notes from the end of "
            "romcalls.h: N0, N1, N2, N3, N4, N5, N6, N7, N8, N9 and 2 "
            "more.\r\n\r\n");
}

// The rows stand below, at and far above the limit: ten entries are all named with no "more", and
// 1500 leave 1490.
TEST(ChangeReport, NamesTheFirstNewEntriesAndCountsTheRest) {
  const struct {
    int added;
    std::string line;
  } rows[] = {
      {2, "New: 2 entries: N0, N1.\r\n"},
      {10, "New: 10 entries: N0, N1, N2, N3, N4, N5, N6, N7, N8, N9.\r\n"},
      {1500,
       "New: 1500 entries: N0, N1, N2, N3, N4, N5, N6, N7, N8, N9 and 1490 "
       "more.\r\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.added);
    ChangeReport report;
    for (int entry = 0; entry < row.added; ++entry) {
      report.added("N" + std::to_string(entry));
    }
    EXPECT_EQ(report.text(), row.line + "\r\n");
  }
}

TEST(ChangeReport, AnOldFileWithoutASizeHasNoSizeToCompare) {
  ChangeReport report;
  report.sizes(std::nullopt, 1600);
  EXPECT_FALSE(report.any());
  EXPECT_EQ(report.text(), "No entry is gone, moved or new.\r\n\r\n");
  // A second call replaces the sizes of the first. Here -1 is a size like any other, not a sign
  // that none was told, so the change to 0 is reported, below the line that no entry changed.
  report.sizes(-1, 0);
  EXPECT_EQ(report.text(),
            "No entry is gone, moved or new.\r\n"
            "JUMP_TABLE_SIZE is now 0 (was -1).\r\n\r\n");
  ChangeReport check(ChangeReport::Mood::kWould);
  check.sizes(-1, 0);
  EXPECT_EQ(check.text(),
            "No entry is gone, moved or new.\r\n"
            "JUMP_TABLE_SIZE would be 0 (is -1).\r\n\r\n");
}

}  // namespace
}  // namespace mkromcalls

/*
 * Feeds ChangeReport by hand, without a conversion, and checks the text it gives. Many tests
 * compare the whole text, which pins the order of the groups, the singular and plural forms and
 * the closing empty line along with the wording; the others search for the part that matters to
 * them. The wording itself comes from the messages module, so a message changed there has to be
 * changed here as well. Several tests sit on both sides of the limit of ten, where names or lines
 * give way to a count.
 */
#include "report/change_report.h"

#include <gtest/gtest.h>

#include <string>

namespace mkromcalls {
namespace {

TEST(ChangeReport, SaysInOneLineThatNothingChanged) {
  ChangeReport report;
  // Both sizes are known and equal, so no size line appears.
  report.sizes(1500, 1500);
  EXPECT_FALSE(report.any());
  EXPECT_EQ(report.text(), "No entry is gone, moved or new.\n\n");
}

// One of each change, in the order a run meets them.
void fill(ChangeReport& report) {
  // The sizes come first here though their line stands last in the text, and moves and losses are
  // interleaved though the text groups them. A report that merely followed the calls would not
  // pass.
  report.sizes(1500, 1600);
  report.moved("Timer_Batt", 0x1, 0xFA);
  report.added("NewCall");
  report.came_back("NewCall");
  // It has notes and a call number, but no new entry is noted at 0x2AF, so the expected texts hold
  // no rename hint.
  report.gone("OldCall", 0x2AF, true);
  report.moved("Other", 0x3FFFFFFF, 0);
  // Call number 0 is a known number and is printed as _ROM_CALL_0; the entry after it, with no
  // number, gets no "was" at all.
  report.gone("Plain", 0, false);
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
            "end of romcalls.h.\n"
            "Gone: Plain (was _ROM_CALL_0).\n"
            "Gone: Edited.\n"
            "Moved: Timer_Batt from _ROM_CALL_1 to _ROM_CALL_FA.\n"
            "Moved: Other from _ROM_CALL_3FFFFFFF to _ROM_CALL_0.\n"
            "Bare is at _ROM_CALL_10; its old block gave no call number.\n"
            "Programs that use a gone entry no longer assemble; programs "
            "built before call the wrong routine for a moved entry until "
            "they are built again.\n"
            "New: 1 entry: NewCall.\n"
            "Back: 1 entry takes back its notes from the end of "
            "romcalls.h: NewCall.\n"
            "JUMP_TABLE_SIZE is now 1600 (was 1500).\n\n");
}

TEST(ChangeReport, ACheckTellsWhatWouldBeDoneNeverWhatWasDone) {
  // The same changes as in the test before, so only the mood can alter the text: "is now 1600 (was
  // 1500)" becomes "would be 1600 (is 1500)". The lines for moved entries and for Bare read alike
  // in both moods.
  ChangeReport report(ChangeReport::Mood::kWould);
  fill(report);
  EXPECT_EQ(report.text(),
            "Gone: OldCall (was _ROM_CALL_2AF); its notes would be kept at "
            "the end of romcalls.h.\n"
            "Gone: Plain (was _ROM_CALL_0).\n"
            "Gone: Edited.\n"
            "Moved: Timer_Batt from _ROM_CALL_1 to _ROM_CALL_FA.\n"
            "Moved: Other from _ROM_CALL_3FFFFFFF to _ROM_CALL_0.\n"
            "Bare is at _ROM_CALL_10; its old block gave no call number.\n"
            "Programs that use a gone entry would no longer assemble; "
            "programs built before call the wrong routine for a moved entry "
            "until they are built again.\n"
            "New: 1 entry: NewCall.\n"
            "Back: 1 entry would take back its notes from the end of "
            "romcalls.h: NewCall.\n"
            "JUMP_TABLE_SIZE would be 1600 (is 1500).\n\n");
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
       "Programs that use a gone entry no longer assemble.\n"},
      {"moved only", false, true, false,
       "Programs built before call the wrong routine for a moved entry "
       "until they are built again.\n"},
      {"no call number to compare", false, false, true, ""},
      {"new entries only", false, false, false, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.behaviour);
    ChangeReport report;
    // Each row has a new entry, so a "New: " line always follows and marks where the meaning has
    // to end.
    report.added("N");
    if (row.gone) report.gone("G", 1, false);
    if (row.moved) report.moved("M", 1, 2);
    if (row.unknown) report.unknown_move("U", 3);
    const std::string text = report.text();
    // With a capital P the word occurs only at the start of the meaning, which makes its position
    // the start of that line.
    const std::size_t at = text.find("Programs");
    if (row.meaning.empty()) {
      EXPECT_EQ(at, std::string::npos) << text;
    } else {
      EXPECT_EQ(text.substr(at, row.meaning.size()), row.meaning);
      // The five characters right after the meaning must open the next line, so a second sentence
      // about a case that did not occur would fail here.
      EXPECT_EQ(text.substr(at + row.meaning.size(), 5), "New: ");
    }
  }
}

TEST(ChangeReport, EntriesWithoutAnOldCallNumberAreBoundedLikeTheNew) {
  // None is gone, moved or new: that line comes first. Past ten, the rest
  // are counted.
  const struct {
    // Ten is the most that get a line each, 11 leaves one and so needs the singular, and 301
    // leaves 291.
    int entries;
    std::string more;
  } rows[] = {
      {10, ""},
      {11, "And 1 more entry whose old block gave no call number.\n"},
      {301, "And 291 more entries whose old blocks gave no call number.\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.entries);
    ChangeReport report;
    for (int entry = 0; entry < row.entries; ++entry) {
      report.unknown_move("E" + std::to_string(entry),
                          static_cast<std::uint32_t>(entry));
    }
    // Entries without an old call number do not count as moved, so this line stands above them
    // even when there are hundreds.
    std::string expected = "No entry is gone, moved or new.\n";
    // Call numbers are printed in hexadecimal, but 0 to 9 read the same in decimal, so to_string
    // can build the expected lines.
    for (int entry = 0; entry < 10; ++entry) {
      expected += "E" + std::to_string(entry) + " is at _ROM_CALL_" +
                  std::to_string(entry) +
                  "; its old block gave no call number.\n";
    }
    EXPECT_EQ(report.text(), expected + row.more + "\n");
  }
}

TEST(ChangeReport, SaysWhatDiffersWhereNoEntryIsGoneMovedOrNew) {
  const struct {
    const char* behaviour;
    int edited;  // entries whose lines of the tool's differ
    // Filled by position in the rows: header, credit line, size line, retired lines, line ends. A
    // change to the order of the fields in Differences would silently change what the rows mean.
    ChangeReport::Differences differences;
    bool file_differs;
    std::string line;  // "" for none
  } rows[] = {
      {"a hand-edited equate",
       1,
       {},
       true,
       "romcalls.h would change all the same: the tool's lines of 1 entry, "
       "E0.\n"},
      {"many, and another build's credit",
       12,
       {false, true, false, false, false},
       true,
       "romcalls.h would change all the same: the tool's lines of 12 "
       "entries, E0, E1, E2, E3, E4, E5, E6, E7, E8, E9 and 2 more; the credit "
       "line, which another build wrote.\n"},
      {"the header, the size line, retired lines, line ends",
       0,
       {true, false, true, true, true},
       true,
       "romcalls.h would change all the same: the header's own lines; the "
       "size line; lines of yours that define the tool's symbols, made "
       "comments; the line ends, made CR LF.\n"},
      {"nothing known",
       0,
       {},
       true,
       "romcalls.h would change all the same: lines of the tool's that "
       "mkromcalls --diff shows.\n"},
      {"the file does not differ",
       3,
       {true, true, true, true, true},
       false,
       ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.behaviour);
    ChangeReport report(ChangeReport::Mood::kWould);
    // The size must stay the same here: a differing size line is left out of the explanation once
    // the size itself has changed, and the row that expects it would fail.
    report.sizes(100, 100);
    // Twelve edited entries pass the limit, so that row expects ten names and "2 more".
    for (int entry = 0; entry < row.edited; ++entry) {
      report.tool_lines_differ("E" + std::to_string(entry));
    }
    report.differences(row.differences, row.file_differs);
    // In the last row three edited entries and every flag are set, yet nothing is added, because
    // the file as a whole does not differ.
    EXPECT_EQ(report.text(),
              "No entry is gone, moved or new.\n" + row.line + "\n");
  }
  // Where an entry is gone, moved or new, that is what changed.
  ChangeReport moved;
  moved.moved("M", 1, 2);
  moved.tool_lines_differ("E");
  // Every difference is set and the file differs, so only the moved entry can keep the explanation
  // out of the text.
  moved.differences({true, true, true, true, true}, true);
  EXPECT_EQ(moved.text().find("all the same"), std::string::npos);
}

TEST(ChangeReport, NamesTheLinesThatUseGoneEntries) {
  ChangeReport report;
  // The only entry reported as gone. The names passed to uses_gone() are not compared with it, so
  // A, B and C are reported as used all the same.
  report.gone("Entry_5", 5, false);
  report.uses_gone("MY_ALIAS equ doorsos::Entry_5", {"Entry_5"});
  report.uses_gone("X equ tios::A+tios::B", {"A", "B"});
  // With the two lines above this makes 12: those two and eight of these are shown, which leaves 2
  // to be counted.
  for (int line = 0; line < 10; ++line) {
    report.uses_gone("Y equ romfunc::C", {"C"});
  }
  const std::string text = report.text();
  EXPECT_NE(text.find("Gone: Entry_5 (was _ROM_CALL_5).\n"
                      "Programs that use a gone entry no longer assemble.\n"
                      "Gone entry Entry_5 is used on a line of yours, so "
                      "romcalls.h does not assemble until it is changed: "
                      "MY_ALIAS equ doorsos::Entry_5\n"
                      "Gone entries A and B are used on a line of yours, so "
                      "romcalls.h does not assemble until it is changed: X "
                      "equ tios::A+tios::B\n"),
            std::string::npos)
      << text;
  // Starting at the end of the last line shown and running to the empty line proves that the count
  // follows directly and that nothing comes after it.
  EXPECT_NE(text.find("C\nAnd 2 more lines of yours use gone "
                      "entries.\n\n"),
            std::string::npos)
      << text;
  ChangeReport check(ChangeReport::Mood::kWould);
  // Without a gone entry the text opens with the line that nothing changed, and the line on use
  // still follows: it hangs on its own counter.
  check.uses_gone("MY_ALIAS equ doorsos::Entry_5", {"Entry_5"});
  EXPECT_EQ(check.text(),
            "No entry is gone, moved or new.\n"
            "Gone entry Entry_5 is used on a line of yours, so romcalls.h "
            "would not assemble until it is changed: MY_ALIAS equ "
            "doorsos::Entry_5\n\n");
}

TEST(ChangeReport, EntriesWhoseNotesComeBackAreNamedLikeTheNew) {
  ChangeReport report;
  for (int entry = 0; entry < 12; ++entry) {
    // Both calls are needed. An entry that only came back is not counted as new, and the text
    // would then open with the line that nothing changed.
    report.added("N" + std::to_string(entry));
    report.came_back("N" + std::to_string(entry));
  }
  EXPECT_EQ(report.text(),
            "New: 12 entries: N0, N1, N2, N3, N4, N5, N6, N7, N8, N9 and 2 "
            "more.\n"
            "Back: 12 entries take back their notes from the end of "
            "romcalls.h: N0, N1, N2, N3, N4, N5, N6, N7, N8, N9 and 2 "
            "more.\n\n");
}

TEST(ChangeReport, NamesTheFirstNewEntriesAndCountsTheRest) {
  const struct {
    // Below the limit, exactly at it, where no "more" may appear, and far past it: 1500 less the
    // ten named leaves 1490.
    int added;
    std::string line;
  } rows[] = {
      {2, "New: 2 entries: N0, N1.\n"},
      {10, "New: 10 entries: N0, N1, N2, N3, N4, N5, N6, N7, N8, N9.\n"},
      {1500,
       "New: 1500 entries: N0, N1, N2, N3, N4, N5, N6, N7, N8, N9 and 1490 "
       "more.\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.added);
    ChangeReport report;
    for (int entry = 0; entry < row.added; ++entry) {
      report.added("N" + std::to_string(entry));
    }
    // sizes() is never called here, so neither size is known and no size line is expected.
    EXPECT_EQ(report.text(), row.line + "\n");
  }
}

TEST(ChangeReport, AnOldFileWithoutASizeHasNoSizeToCompare) {
  ChangeReport report;
  report.sizes(std::nullopt, 1600);
  EXPECT_FALSE(report.any());
  EXPECT_EQ(report.text(), "No entry is gone, moved or new.\n\n");
  // The second call replaces the sizes of the first, and text() builds its answer anew. An old
  // size of -1 is a known size: only an empty optional means that the file told none.
  report.sizes(-1, 0);
  EXPECT_EQ(report.text(),
            "No entry is gone, moved or new.\n"
            "JUMP_TABLE_SIZE is now 0 (was -1).\n\n");
  ChangeReport check(ChangeReport::Mood::kWould);
  check.sizes(-1, 0);
  EXPECT_EQ(check.text(),
            "No entry is gone, moved or new.\n"
            "JUMP_TABLE_SIZE would be 0 (is -1).\n\n");
}

TEST(ChangeReport, NamesAGoneEntryWithNotesWhoseCallNumberANewOneTook) {
  ChangeReport report(ChangeReport::Mood::kWould);
  // New entries are noted at 5 and 7, and five entries go. Only Entry_5 has notes, a call number
  // and a new entry at that same number, so only it may get a hint.
  report.added("Renamed_5");
  report.added_at_noted_call("Renamed_5", 5);
  report.added("Other");
  report.added_at_noted_call("Other", 7);
  report.gone("Entry_5", 5, true);
  report.gone("Plain_7", 7, false);           // no notes to carry
  report.gone("Edited", std::nullopt, true);  // no call number to match
  report.gone("Entry_9", 9, true);            // no new entry there
  // The search for 6 stops at the new entry at 7, the first one not below it, and has to refuse
  // it.
  report.gone("Entry_6", 6, true);  // new entries at 5 and 7, not at 6
  const std::string text = report.text();
  EXPECT_NE(text.find("New: 2 entries: Renamed_5, Other.\n"
                      "Entry_5 is gone and Renamed_5 is new at _ROM_CALL_5: "
                      "if it was renamed, mkromcalls --keep-notes --renamed "
                      "Entry_5=Renamed_5 gives Renamed_5 its notes.\n"),
            std::string::npos)
      << text;
  // All these entries are named in their Gone lines, so the bare name would be found. Followed by
  // "=" it appears only in the option that a hint proposes.
  EXPECT_EQ(text.find("Plain_7="), std::string::npos) << text;
  EXPECT_EQ(text.find("Edited="), std::string::npos) << text;
  EXPECT_EQ(text.find("Entry_9="), std::string::npos) << text;
  EXPECT_EQ(text.find("Entry_6="), std::string::npos) << text;
}

TEST(ChangeReport, NamesTheFirstTenPossibleRenamesAndCountsTheRest) {
  // Ten pairs fill the limit exactly and must give no count line; twelve leave 2 to be counted.
  for (const int pairs : {10, 12}) {
    SCOPED_TRACE(pairs);
    ChangeReport report;
    // All new entries are recorded before any gone one. That works because the pairs are formed
    // when the text is made, not as the calls come.
    for (int pair = 0; pair < pairs; ++pair) {
      report.added("N" + std::to_string(pair));
      report.added_at_noted_call("N" + std::to_string(pair), pair);
    }
    for (int pair = 0; pair < pairs; ++pair) {
      report.gone("O" + std::to_string(pair), pair, true);
    }
    const std::string text = report.text();
    std::size_t hints = 0;
    // The phrase stands once in each hint, so counting it counts the hints; each search starts one
    // character past the last match.
    for (std::size_t at = text.find("if it was renamed");
         at != std::string::npos; at = text.find("if it was renamed", at + 1)) {
      ++hints;
    }
    EXPECT_EQ(hints, 10u);
    // Comparing two truth values checks both rows at once: the count line has to be there for 12
    // pairs and absent for 10.
    EXPECT_EQ(
        text.find("more gone entries have a new entry") != std::string::npos,
        pairs > 10)
        << text;
    if (pairs > 10) {
      EXPECT_NE(text.find("And 2 more gone entries have a new entry at their "
                          "call number.\n"),
                std::string::npos);
    }
  }
}

}  // namespace
}  // namespace mkromcalls

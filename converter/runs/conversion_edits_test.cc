// The conversion that keeps notes over files people edited: files the
// tool did not write, the header's lines, lines that define the tool's
// symbols, the credit of another build, and the report of what changed.
#include "runs/conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "byte_sources.h"
#include "keeping.h"
#include "old_file/old_notes.h"
#include "old_files.h"
#include "report/change_report.h"

namespace mkromcalls {
namespace {

using testing_support::fresh;
using testing_support::kBetaNotes;
using testing_support::keep;
using testing_support::kKeptHeading;
using testing_support::kList;
using testing_support::kSeparator;
using testing_support::plain;
using testing_support::replaced;
using testing_support::with_notes;

struct ForeignCase {
  const char* behaviour;
  std::string bytes;
};

TEST(KeepNotes, FilesTheToolDidNotWriteAreRefused) {
  const std::string include = plain(kList);
  const ForeignCase cases[] = {
      {"text of someone else's", "; my own include file\r\nFOO equ 1\r\n"},
      {"a separator alone", kSeparator},
      {"no title line", kSeparator + "; Other ROM Entry Points\r\n" +
                            include.substr(include.find(";\r\n"))},
      {"no size equate", include.substr(0, include.find("JUMP_TABLE_SIZE"))},
      {"blocks before the size",
       kSeparator + "; TI-92+ ROM Entry Points\r\n" +
           include.substr(include.find(kSeparator + "; Function"))},
  };
  for (const ForeignCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    EXPECT_EQ(OldNotes::read(row.bytes), nullptr);
  }
  EXPECT_NE(OldNotes::read(include), nullptr);
}

TEST(KeepNotes, ALineAddedAfterTheTemplatesLastLineIsANote) {
  const std::string note = "; my note\r\n";
  const std::string old =
      with_notes(plain(kList), "BETA", fresh("BETA") + note);
  std::size_t given = 0;
  EXPECT_EQ(keep(old, kList, &given), old);
  EXPECT_EQ(given, 1u);
  // And with the entry gone, the line is kept at the end.
  const std::string without = "JUMP_TABLE_SIZE = 100\nALPHA = 4\n";
  EXPECT_NE(keep(old, without).find(";|; my note\r\n"), std::string::npos);
}

TEST(KeepNotes, CommentsOnTheEquatesOfAGoneEntryAreKeptWithItsNotes) {
  const std::string line = "tios::BETA    \tequ\t_ROM_CALL_2\r\n";
  const std::string without = "JUMP_TABLE_SIZE = 100\nALPHA = 4\nGAMMA = 12\n";
  // The notes kept with the comment: the fresh template where the block
  // had no notes of its own.
  for (const std::string& notes :
       {fresh("BETA"), fresh("BETA") + "; needs the screen unlocked\r\n"}) {
    SCOPED_TRACE(notes);
    std::string old = with_notes(plain(kList), "BETA", notes);
    old.replace(old.find(line), line.size(),
                "tios::BETA    \tequ\t_ROM_CALL_2 ; only in the demo\r\n");
    const std::string kept = keep(old, without);
    std::string section = kKeptHeading + ";@ BETA (was _ROM_CALL_2)\r\n";
    const std::string kept_lines = notes + "; only in the demo\r\n";
    for (std::string_view lines = kept_lines; !lines.empty();) {
      const std::size_t end = lines.find('\n') + 1;
      section += ";|" + std::string(lines.substr(0, end));
      lines.remove_prefix(end);
    }
    EXPECT_EQ(kept, plain(without) + section);
    // Back with its entry, the comment is a line of the block's notes.
    EXPECT_EQ(keep(kept, kList), with_notes(plain(kList), "BETA", kept_lines));
  }
  std::string old = plain(kList);
  old.replace(old.find(line), line.size(),
              "tios::BETA    \tequ\t_ROM_CALL_2 ; only in the demo\r\n");
  std::size_t given = 0;
  keep(old, without, &given);
  EXPECT_EQ(given, 0u);  // a comment is no note
}

TEST(KeepNotes, LinesBeforeTheHeaderStayBeforeTheNewOne) {
  const std::string include = plain(kList);
  const std::string size_line = "JUMP_TABLE_SIZE\tequ\t100\t\t;64\r\n";
  const std::string mine = "; my project's ROM calls\r\n\r\n";
  EXPECT_EQ(keep(mine + include, kList), mine + include);
  // A line right after the size equate stays right after it beside them.
  const std::string beside =
      mine + replaced(include, size_line + "\r\n", size_line + "M\r\n\r\n");
  EXPECT_EQ(keep(beside, kList), beside);
  // An empty line alone, as an editor may leave at the top.
  EXPECT_EQ(keep("\r\n" + include, kList), "\r\n" + include);
  // With another list, they stay before the new header.
  const std::string list = "JUMP_TABLE_SIZE = 200\nALPHA = 4\n";
  EXPECT_EQ(keep(mine + include, list).substr(0, mine.size()), mine);
}

TEST(KeepNotes, ANoteAfterTheSizeStaysOnTheNewSizeLine) {
  const std::string list = "JUMP_TABLE_SIZE = 200\nALPHA = 4\n";
  const struct {
    const char* note;
    std::string old_line;
    std::string new_line;
  } rows[] = {
      {"after the size in hexadecimal",
       "JUMP_TABLE_SIZE\tequ\t100\t\t;64 size from ROM 2.09\r\n",
       "JUMP_TABLE_SIZE\tequ\t200\t\t;c8 size from ROM 2.09\r\n"},
      {"a comment of its own, blanks before it",
       "JUMP_TABLE_SIZE\tequ\t100\t\t;64   ; ROM 2.09\r\n",
       "JUMP_TABLE_SIZE\tequ\t200\t\t;c8   ; ROM 2.09\r\n"},
      {"in place of the size in hexadecimal",
       "JUMP_TABLE_SIZE equ 100 ; ROM 2.09\r\n",
       "JUMP_TABLE_SIZE\tequ\t200\t\t;c8 ; ROM 2.09\r\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.note);
    const std::string old = replaced(
        plain(kList), "JUMP_TABLE_SIZE\tequ\t100\t\t;64\r\n", row.old_line);
    const std::string once = keep(old, list);
    EXPECT_EQ(once,
              replaced(plain(list), "JUMP_TABLE_SIZE\tequ\t200\t\t;c8\r\n",
                       row.new_line));
    EXPECT_EQ(keep(once, list), once);
  }
}

TEST(KeepNotes, APersonsHeaderLinesStayWhereTheyStood) {
  // Among the header's lines, after any of them, with comments after the
  // header's own lines: with the same list the file comes back as it was;
  // with another, the lines stand after the same lines of the new header.
  const std::string include = plain(kList);
  const struct {
    const char* where;
    std::string old;
  } rows[] = {
      {"after the title",
       replaced(include, "; TI-92+ ROM Entry Points\r\n",
                "; TI-92+ ROM Entry Points\r\n; from ROM 2.09\r\n")},
      {"a lone ; and an empty line after the title",
       replaced(include, "; TI-92+ ROM Entry Points\r\n",
                "; TI-92+ ROM Entry Points\r\n;\r\n\r\n")},
      {"before the closing separator",
       replaced(include, "mkromcalls@example.org\r\n",
                "mkromcalls@example.org\r\n; mine\r\nMINE equ 1\r\n")},
      {"between the separator and the size",
       replaced(include, "\r\n\r\nJUMP_TABLE_SIZE",
                "\r\n\r\n; mine\r\n\r\nJUMP_TABLE_SIZE")},
      {"between the first separator and the title",
       replaced(include, "; TI-92+ ROM Entry Points\r\n",
                "; mine\r\n; TI-92+ ROM Entry Points\r\n")},
      {"comments after the header's lines",
       replaced(replaced(replaced(include, "Entry Points\r\n",
                                  "Entry Points   ; mine\r\n"),
                         "DoorsOS\r\n", "DoorsOS\t;and more\r\n"),
                "-\r\n\r\nJUMP", "- ; end\r\n\r\nJUMP")},
  };
  const std::string list = "JUMP_TABLE_SIZE = 200\nALPHA = 4\n";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.where);
    EXPECT_EQ(keep(row.old, kList), row.old);
    // The new header but for its size, and the blocks of the new list.
    const std::size_t size = row.old.find("JUMP_TABLE_SIZE\t");
    const std::string new_file = keep(row.old, list);
    EXPECT_EQ(new_file.substr(0, size), row.old.substr(0, size));
    EXPECT_EQ(new_file.substr(size),
              plain(list).substr(plain(list).find("JUMP_TABLE_SIZE\t")));
  }
}

TEST(KeepNotes, NoLineCarriedOverDefinesOneOfTheToolsSymbols) {
  // In a block's notes, in the text between blocks, in the header and in
  // a kept set that goes back to its entry.
  const std::string old_notes =
      "; Function : BETA (  )\r\ntios::BETA equ 9\r\n";
  std::string old = with_notes(plain(kList), "BETA", old_notes);
  const std::string after_alpha = "romfunc::ALPHA \tequ\t_ROM_CALL_1\r\n\r\n";
  old.insert(old.find(after_alpha) + after_alpha.size(),
             "JUMP_TABLE_SIZE EQU 5\r\n");
  old.insert(old.find(";\r\n;Created"), "doorsos::BETA equ 2\r\n");
  old += kKeptHeading + ";@ DELTA\r\n;|doorsos::DELTA equ 1\r\n";
  const std::string list = kList + "DELTA = 16\n";
  const std::string kept = keep(old, list);
  EXPECT_NE(kept.find("\r\n;tios::BETA equ 9\r\n"), std::string::npos);
  EXPECT_NE(kept.find("\r\n;JUMP_TABLE_SIZE EQU 5\r\n"), std::string::npos);
  EXPECT_NE(kept.find("\r\n;doorsos::DELTA equ 1\r\n"), std::string::npos);
  EXPECT_NE(kept.find("\r\n;doorsos::BETA equ 2\r\n"), std::string::npos);
  EXPECT_EQ(kept.find("\ntios::BETA equ"), std::string::npos);
  EXPECT_EQ(keep(kept, list), kept);
}

TEST(KeepNotes, TheKeptSectionHoldsOlderSetsFirstThenNewOnesInFileOrder) {
  // Blocks in an order that is neither the list's nor the alphabet's.
  const std::string list = "JUMP_TABLE_SIZE = 100\nZETA = 4\nDELTA = 8\n";
  std::string old = with_notes(plain(list), "ZETA", "; zeta\r\n");
  old = with_notes(old, "DELTA", "; delta\r\n");
  old += kKeptHeading + ";@ OMEGA\r\n;|; omega\r\n;@ ALPHA\r\n;|; alpha\r\n";
  EXPECT_EQ(keep(old, "JUMP_TABLE_SIZE = 100\nBETA = 4\n"),
            plain("JUMP_TABLE_SIZE = 100\nBETA = 4\n") + kKeptHeading +
                ";@ OMEGA\r\n;|; omega\r\n;@ ALPHA\r\n;|; alpha\r\n"
                ";@ ZETA (was _ROM_CALL_1)\r\n;|; zeta\r\n"
                ";@ DELTA (was _ROM_CALL_2)\r\n;|; delta\r\n");
}

TEST(KeepNotes, APersonsLineRightAfterTheToolsLinesStaysRightAfterThem) {
  const std::string include = plain(kList);
  const std::string size_line = "JUMP_TABLE_SIZE\tequ\t100\t\t;64\r\n";
  const std::string alpha_end = "romfunc::ALPHA \tequ\t_ROM_CALL_1\r\n";
  const std::string gamma_end = "romfunc::GAMMA \tequ\t_ROM_CALL_3\r\n";
  const std::string alias = "MY_ALIAS equ doorsos::ALPHA\r\n";
  const struct {
    const char* where;
    std::string old;
  } rows[] = {
      {"right after the size equate",
       replaced(include, size_line + "\r\n", size_line + "; ROM 2.09\r\n")},
      {"right after a block's equates",
       replaced(include, alpha_end + "\r\n", alpha_end + alias)},
      {"right after them, and an empty line of the person's after it",
       replaced(include, alpha_end + "\r\n", alpha_end + alias + "\r\n")},
      {"after an empty line of the person's",
       replaced(include, alpha_end + "\r\n", alpha_end + "\r\n\r\n" + alias)},
      {"right after the last block's equates",
       replaced(include, gamma_end + "\r\n", gamma_end + "; the end\r\n")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.where);
    // With the same list, only the tool's own lines are written anew: the
    // file comes back as it was.
    EXPECT_EQ(keep(row.old, kList), row.old);
  }
  // With ALPHA moved, its alias follows its new equates, right after them.
  const std::string moved =
      "JUMP_TABLE_SIZE = 100\nBETA = 8\nGAMMA = 12\nALPHA = 20\n";
  const std::string new_alpha_end = "romfunc::ALPHA \tequ\t_ROM_CALL_5\r\n";
  const std::string once =
      keep(replaced(include, alpha_end + "\r\n", alpha_end + alias), moved);
  EXPECT_NE(once.find(new_alpha_end + alias), std::string::npos) << once;
  EXPECT_EQ(keep(once, moved), once);
}

TEST(KeepNotes, ALineThatStoodForAGoneBlocksEmptyLineFollowsTheLastBlock) {
  // BETA's block ended in a line of the person's, with no empty line of
  // its own; BETA is gone, and the line follows the last block, right
  // after its equates, as it followed BETA's.
  const std::string include = plain(kList);
  const std::string beta_end = "romfunc::BETA \tequ\t_ROM_CALL_2\r\n";
  const std::string old =
      replaced(include, beta_end + "\r\n", beta_end + "; mine\r\n");
  const std::string list = "JUMP_TABLE_SIZE = 100\nALPHA = 4\nGAMMA = 12\n";
  const std::string once = keep(old, list);
  const std::string gamma_end = "romfunc::GAMMA \tequ\t_ROM_CALL_3\r\n";
  EXPECT_NE(once.find(gamma_end + "; mine\r\n"), std::string::npos) << once;
  EXPECT_EQ(keep(once, list), once);
}

TEST(KeepNotes, AnotherBuildsCreditGivesWayToThisBuilds) {
  const std::string include = plain(kList);
  const std::size_t start = include.find(";\r\n; ") + 3;
  const std::string credit =
      include.substr(start, include.find("\r\n", start) - start);
  // Two builds with other credits take turns on one file: nothing of the
  // other's credit stays, and nothing piles up.
  std::string file = include;
  for (int turn = 0; turn < 8; ++turn) {
    SCOPED_TRACE(turn);
    file = replaced(file, credit, "; Someone Else  -  se@example.org");
    file = keep(file, kList);
    EXPECT_EQ(file, include);
  }
}

TEST(KeepNotes, TheReportSaysWhatTheNewListChanged) {
  const std::string old =
      with_notes(plain("JUMP_TABLE_SIZE = 100\nALPHA = 4\nBETA = 8\nX = 12\n"
                       "X = 16\nGAMMA = 20\n"),
                 "BETA", kBetaNotes);
  const struct {
    const char* list;
    std::string report;
  } rows[] = {
      {"JUMP_TABLE_SIZE = 100\nALPHA = 4\nBETA = 8\nX = 12\nX = 16\n"
       "GAMMA = 20\n",
       "No entry is gone, moved or new.\n\n"},
      // BETA gone with its notes, the second X gone without, ALPHA and the
      // first X moved, DELTA new, a larger table.
      {"JUMP_TABLE_SIZE = 200\nDELTA = 0\nX = 40\nALPHA = 44\nGAMMA = 20\n",
       "Gone: BETA (was _ROM_CALL_2); its notes are kept at the end of "
       "romcalls.h.\n"
       "Gone: X (was _ROM_CALL_4).\n"
       "Moved: X from _ROM_CALL_3 to _ROM_CALL_A.\n"
       "Moved: ALPHA from _ROM_CALL_1 to _ROM_CALL_B.\n"
       "Programs that use a gone entry no longer assemble; programs built "
       "before call the wrong routine for a moved entry until they are "
       "built again.\n"
       "New: 1 entry: DELTA.\n"
       "JUMP_TABLE_SIZE is now 200 (was 100).\n\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.list);
    const std::unique_ptr<OldNotes> notes = OldNotes::read(old);
    ASSERT_NE(notes, nullptr);
    ChangeReport report;
    std::string include;
    convert_in_memory(row.list, include, notes.get(), &report);
    EXPECT_EQ(report.text(), row.report);
  }
}

TEST(KeepNotes, AGoneBlockWithCommentsOnItsEquatesAloneHasItsNotesKept) {
  // No notes of its own, but a comment on an equate: what is kept of it
  // goes to the kept section, and the report says so.
  const std::string list = "JUMP_TABLE_SIZE = 100\nALPHA = 4\nBETA = 8\n";
  const std::string old =
      replaced(plain(list), "tios::BETA    \tequ\t_ROM_CALL_2",
               "tios::BETA    \tequ\t_ROM_CALL_2 ; used by the clock");
  const std::unique_ptr<OldNotes> notes = OldNotes::read(old);
  ASSERT_NE(notes, nullptr);
  ChangeReport report;
  std::string include;
  convert_in_memory("JUMP_TABLE_SIZE = 100\nALPHA = 4\n", include, notes.get(),
                    &report);
  EXPECT_EQ(report.text(),
            "Gone: BETA (was _ROM_CALL_2); its notes are kept at the end of "
            "romcalls.h.\n"
            "Programs that use a gone entry no longer assemble.\n\n");
  EXPECT_NE(include.find(";|; used by the clock\r\n"), std::string::npos)
      << include;
}

}  // namespace
}  // namespace mkromcalls

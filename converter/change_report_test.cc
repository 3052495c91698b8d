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

TEST(ChangeReport, GivesALineToEachEntryGoneOrMovedAndCountsTheNew) {
  ChangeReport report;
  report.sizes(1500, 1600);
  report.moved("Timer_Batt", 0x1, 0xFA);
  report.added("NewCall");
  report.gone("OldCall", 0x2AF, true);
  report.moved("Other", 0x3FFFFFFF, 0);
  report.gone("Plain", 0, false);
  report.gone("Edited", std::nullopt, false);
  report.unknown_move("Bare", 0x10);
  EXPECT_TRUE(report.any());
  // Gone first, then moved, each in the order it came.
  EXPECT_EQ(report.text(),
            "Gone: OldCall (was 2AF); its notes are kept at the end of "
            "romcalls.h.\r\n"
            "Gone: Plain (was 0).\r\n"
            "Gone: Edited.\r\n"
            "Moved: Timer_Batt from 1 to FA.\r\n"
            "Moved: Other from 3FFFFFFF to 0.\r\n"
            "Bare is at 10; its old block gave no call number.\r\n"
            "New: 1 entry: NewCall.\r\n"
            "JUMP_TABLE_SIZE is now 1600 (was 1500).\r\n\r\n");
}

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
  report.sizes(-1, 0);
  EXPECT_EQ(report.text(),
            "No entry is gone, moved or new.\r\n"
            "JUMP_TABLE_SIZE is now 0 (was -1).\r\n\r\n");
}

}  // namespace
}  // namespace mkromcalls

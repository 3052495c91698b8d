#include "old_file/notes_tally.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "old_file/old_notes.h"
#include "old_files.h"

namespace mkromcalls {
namespace {

using testing_support::after_lines;
using testing_support::at_line_end;
using testing_support::kBetaNotes;
using testing_support::plain;
using testing_support::with_notes;

// The tally of the entries `names` taking their notes from `old`.
NotesTally tally_of(const std::string& old,
                    const std::vector<std::string>& names) {
  NotesTally tally;
  const std::unique_ptr<OldNotes> notes = OldNotes::read(old);
  EXPECT_NE(notes, nullptr);
  if (!notes) return tally;
  notes->add_step(tally);
  for (const std::string& name : names) notes->take(name);
  return tally;
}

TEST(NotesTally, CountsEveryBlockThatHoldsSomethingOfAPersons) {
  const std::string list =
      "JUMP_TABLE_SIZE = 100\nA = 0\nB = 4\nC = 8\nD = 12\nE = 16\nF = 20\n";
  std::string old = with_notes(plain(list), "B", kBetaNotes);
  // A comment on one of the block's own lines, and a line of a person's
  // among its equates, are as much theirs as notes are: --keep-notes keeps
  // both.
  old = at_line_end(old, "tios::C ", " ; used by the menu");
  old = after_lines(old, "doorsos::D ", "MY_D\tequ\tdoorsos::D");
  // Notes that differ from the template in white space alone are none.
  old = with_notes(old, "E",
                   "; Function : E (  )\r\n;\r\n; Use :\r\n;\r\n"
                   ";Input>\r\n;Out>\r\n");
  const NotesTally tally = tally_of(old, {"A", "B", "C", "D", "E", "F", "G"});
  EXPECT_EQ(tally.entries(), 7u);
  EXPECT_EQ(tally.with_notes(), 3u);
  EXPECT_EQ(tally.first_without(),
            (std::vector<std::string>{"A", "E", "F", "G"}));
}

TEST(NotesTally, NamesOnlyTheFirstEntriesWithoutNotes) {
  std::string list = "JUMP_TABLE_SIZE = 100\n";
  std::vector<std::string> names;
  for (int entry = 0; entry < 12; ++entry) {
    names.push_back("E" + std::to_string(entry));
    list += names.back() + " = " + std::to_string(4 * entry) + "\n";
  }
  const NotesTally tally = tally_of(plain(list), names);
  EXPECT_EQ(tally.entries(), 12u);
  EXPECT_EQ(tally.with_notes(), 0u);
  ASSERT_EQ(tally.first_without().size(), NotesTally::kShownWithout);
  EXPECT_EQ(tally.first_without().back(), "E9");
}

}  // namespace
}  // namespace mkromcalls

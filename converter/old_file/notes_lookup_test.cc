/*
 * Reads a file with three blocks and two kept sets, then checks NotesLookup's find and names
 * against it. BETA stands both as a block and as a kept set, which tests the preference in find
 * and the removal of duplicates in names.
 */
#include "old_file/notes_lookup.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "old_file/old_notes.h"
#include "old_files.h"

namespace mkromcalls {
namespace {

using testing_support::kBetaNotes;
using testing_support::kept_section;
using testing_support::kList;
using testing_support::plain;
using testing_support::with_notes;

TEST(NotesLookup, FindsABlockOrElseAKeptSetByName) {
  const std::string old =
      with_notes(plain(kList), "BETA", kBetaNotes) +
      kept_section({{"DELTA", "; Function : DELTA (gone)\r\n"},
                    {"BETA", "; an older BETA\r\n"}});
  const std::unique_ptr<OldNotes> notes = OldNotes::read(old);
  ASSERT_NE(notes, nullptr);
  NotesLookup lookup(*notes);

  // The block wins over the older kept BETA, and its equates supply call number 2.
  const NotesLookup::Found beta = lookup.find("BETA");
  EXPECT_TRUE(beta.in_block);
  EXPECT_EQ(beta.notes.lines, std::optional<std::string_view>(kBetaNotes));
  EXPECT_EQ(beta.call_number, std::optional<std::uint32_t>(2));

  const NotesLookup::Found delta = lookup.find("DELTA");
  EXPECT_FALSE(delta.in_block);
  EXPECT_EQ(delta.kept_lines, "; Function : DELTA (gone)\r\n");

  // An unknown name is no error: it comes back as a Found with nothing filled in.
  const NotesLookup::Found none = lookup.find("EPSILON");
  EXPECT_FALSE(none.in_block);
  EXPECT_TRUE(none.kept_lines.empty());

  // Each name once, in the order the file first names it.
  EXPECT_EQ(lookup.names(),
            (std::vector<std::string_view>{"ALPHA", "BETA", "GAMMA", "DELTA"}));
}

}  // namespace
}  // namespace mkromcalls

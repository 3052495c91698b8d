/*
 * Checks how the entries of a new list are paired with the blocks of an older include file held in
 * memory. A test builds the old text from the shared list, reads it into notes, takes entries by
 * name and then asks what no entry took. The order of the takes matters: names that follow the
 * blocks need no index, while a name out of order makes the rest of the file be looked up by name.
 * The old text is a local that outlives the notes, since they read from it as they go.
 */
#include "old_file/old_notes.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "old_files.h"

namespace mkromcalls {
namespace {

using testing_support::kBetaNotes;
using testing_support::kList;
using testing_support::plain;
using testing_support::with_notes;

// The old file of kList with BETA's notes filled in.
std::string noted_file() {
  return with_notes(plain(kList), "BETA", kBetaNotes);
}

// `name`'s notes as an entry takes them, or nothing.
std::optional<std::string_view> lines_of(const ForEntry& entry) {
  return entry.notes.lines;
}

TEST(OldNotes, EntriesInTheOrderOfTheBlocksTakeTheirOwn) {
  const std::string old = noted_file();
  const std::unique_ptr<OldNotes> notes = OldNotes::read(old);
  ASSERT_NE(notes, nullptr);
  const ForEntry alpha = notes->take("ALPHA");
  const ForEntry beta = notes->take("BETA");
  const ForEntry gamma = notes->take("GAMMA");
  // ALPHA and GAMMA have blocks too, but nothing a person wrote in them, so only BETA shows notes.
  EXPECT_FALSE(alpha.holds_anything());
  EXPECT_TRUE(beta.has_notes);
  EXPECT_EQ(lines_of(beta), std::optional<std::string_view>(kBetaNotes));
  EXPECT_FALSE(gamma.holds_anything());
  ASSERT_TRUE(beta.old_block.has_value());
  EXPECT_EQ(beta.old_block->call_number, std::optional<std::uint32_t>(2));
  EXPECT_TRUE(beta.old_block->as_written);
  EXPECT_EQ(beta.origin, ForEntry::Origin::kOwnBlock);
  EXPECT_TRUE(notes->blocks_left_over().empty());
}

TEST(OldNotes, AnEntryOutOfOrderFindsItsBlockByName) {
  const std::string old = noted_file();
  const std::unique_ptr<OldNotes> notes = OldNotes::read(old);
  ASSERT_NE(notes, nullptr);
  // The next block in order is ALPHA, so asking for BETA first leaves the in-order path and finds
  // the block by name.
  EXPECT_EQ(lines_of(notes->take("BETA")),
            std::optional<std::string_view>(kBetaNotes));
  EXPECT_TRUE(notes->take("GAMMA").old_block.has_value());
  // A name the file has no block of is new, and the block no entry took
  // is left over, with its call number and no notes to keep.
  const ForEntry delta = notes->take("DELTA");
  EXPECT_FALSE(delta.old_block.has_value());
  EXPECT_FALSE(delta.holds_anything());
  const std::vector<OldNotes::BlockLeft> left = notes->blocks_left_over();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].name, "ALPHA");
  EXPECT_EQ(left[0].call_number, std::optional<std::uint32_t>(1));
  EXPECT_FALSE(left[0].notes_kept);
}

TEST(OldNotes, ABlockLeftWithNotesGoesToTheKeptSectionAndItsUsesAreNamed) {
  // The added line stands after the last block, GAMMA's, and uses BETA under a prefix. It is
  // reported only because BETA has gone from the list.
  const std::string old = noted_file() + "MY_BETA\tequ\tdoorsos::BETA\r\n";
  const std::unique_ptr<OldNotes> notes = OldNotes::read(old);
  ASSERT_NE(notes, nullptr);
  notes->take("ALPHA");
  // Going from ALPHA to GAMMA passes over BETA, whose notes then have no entry to go to.
  notes->take("GAMMA");
  const std::vector<OldNotes::BlockLeft> left = notes->blocks_left_over();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].name, "BETA");
  EXPECT_TRUE(left[0].notes_kept);
  const std::vector<OldFileParts::NameUse> uses = notes->uses_of_gone_names();
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_EQ(uses[0].line, "MY_BETA\tequ\tdoorsos::BETA");
  EXPECT_EQ(uses[0].names, std::vector<std::string>{"BETA"});
}

// A step that records the names it sees and marks what it is handed.
class RecordingStep : public EntryStep {
 public:
  // The name is copied into a string, so the record does not depend on how long the caller's view
  // lasts.
  void apply(std::string_view name, ForEntry& entry) override {
    names.emplace_back(name);
    entry.differs_from_other = true;
  }
  std::vector<std::string> names;
};

TEST(OldNotes, EveryEntryPassesThroughTheStepsAfterItsOwnPairing) {
  const std::string old = noted_file();
  const std::unique_ptr<OldNotes> notes = OldNotes::read(old);
  ASSERT_NE(notes, nullptr);
  RecordingStep step;
  // The notes keep a pointer to the step, so it has to be alive at each later take.
  notes->add_step(step);
  const ForEntry beta = notes->take("BETA");
  // ZETA has no block in the old file, which shows that new entries pass through the steps as
  // well.
  notes->take("ZETA");
  EXPECT_EQ(step.names, (std::vector<std::string>{"BETA", "ZETA"}));
  EXPECT_TRUE(beta.differs_from_other);
  EXPECT_TRUE(beta.has_notes);
}

TEST(OldNotes, NoFileGivesEveryEntryNothing) {
  const std::unique_ptr<OldNotes> notes = OldNotes::none();
  const ForEntry alpha = notes->take("ALPHA");
  EXPECT_FALSE(alpha.old_block.has_value());
  EXPECT_FALSE(alpha.holds_anything());
  bool right_after = true;
  EXPECT_TRUE(notes->text_left_over(right_after).empty());
  EXPECT_TRUE(notes->blocks_left_over().empty());
}

}  // namespace
}  // namespace mkromcalls

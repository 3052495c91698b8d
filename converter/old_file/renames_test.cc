/*
 * Runs one rename at a time over an old file and checks what the new name receives or why the
 * rename is refused. The helper rename_in follows the order a run needs: read the notes, build the
 * renames, add them as a step, take the entries, then ask for a refusal.
 */
#include "old_file/renames.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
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

const std::string kNewList =
    "JUMP_TABLE_SIZE = 100\nALPHA = 4\nBETA2 = 8\nGAMMA = 12\n";

// What each name of `names` takes from `old` with `rename`, and the
// refusal, if any; the notes they see live as long as this.
struct Renamed {
  // The notes are declared before the renames that refer to them, so they are destroyed after
  // them. Both live on the heap, so their addresses stay the same when this struct is moved.
  std::unique_ptr<OldNotes> notes;
  std::unique_ptr<Renames> renames;
  std::vector<ForEntry> entries;
  std::optional<Renames::Refusal> refused;
};
Renamed rename_in(const std::string& old, const Rename& rename,
                  const std::vector<std::string>& names) {
  Renamed result;
  result.notes = OldNotes::read(old);
  // The ASSERT macros need a function that returns void, so a failed read is recorded here and the
  // helper returns early.
  EXPECT_NE(result.notes, nullptr);
  if (!result.notes) return result;
  // The renames copy the pair of views, so the names behind them must last, but not the Rename
  // itself.
  result.renames = std::make_unique<Renames>(
      *result.notes, std::span<const Rename>(&rename, 1));
  result.notes->add_step(*result.renames);
  for (const std::string& name : names) {
    result.entries.push_back(result.notes->take(name));
  }
  // Asked after the last take, when it is settled which names the list holds.
  result.refused = result.renames->refused();
  return result;
}

TEST(Renames, TheNewNameTakesTheOldBlocksNotesNamingItself) {
  const std::string old = with_notes(plain(kList), "BETA", kBetaNotes);
  const Renamed renamed =
      rename_in(old, {"BETA", "BETA2"}, {"ALPHA", "BETA2", "GAMMA"});
  ASSERT_FALSE(renamed.refused) << static_cast<int>(renamed.refused->problem);
  const ForEntry& beta2 = renamed.entries[1];
  EXPECT_EQ(beta2.origin, ForEntry::Origin::kRenamed);
  EXPECT_EQ(beta2.renamed_from, "BETA");
  EXPECT_TRUE(beta2.has_notes);
  EXPECT_EQ(beta2.notes.lines,
            std::optional<std::string_view>(replaced(
                kBetaNotes, "; Function : BETA (", "; Function : BETA2 (")));
  // The entry keeps its own place: it had no block.
  EXPECT_FALSE(beta2.old_block.has_value());
}

TEST(Renames, NotesKeptAtTheEndGoToTheNewName) {
  // The old list has no BETA, so there is no block to claim and the search goes on to the kept
  // set.
  const std::string old =
      plain("JUMP_TABLE_SIZE = 100\nALPHA = 4\n") +
      kept_section({{"BETA", "; Function : BETA (x)\r\n; Use : kept\r\n"}});
  const Renamed renamed = rename_in(old, {"BETA", "BETA2"}, {"ALPHA", "BETA2"});
  ASSERT_FALSE(renamed.refused);
  EXPECT_EQ(renamed.entries[1].notes.lines,
            std::optional<std::string_view>(
                "; Function : BETA2 (x)\r\n; Use : kept\r\n"));
}

TEST(Renames, ARenameThatCannotBeMadeSaysWhy) {
  using Problem = Renames::Problem;
  // BETA has notes here, so the rows that use this text get past the check for a missing source.
  const std::string noted = with_notes(plain(kList), "BETA", kBetaNotes);
  // Each row trips one check and passes those before it. In the last row BETA2 takes the notes and
  // has none of its own, so what remains is that BETA was taken too.
  const struct {
    const char* behaviour;
    std::string old;
    Rename rename;
    std::vector<std::string> names;
    Problem problem;
  } rows[] = {
      {"the old name has no notes",
       plain(kList),
       {"BETA", "BETA2"},
       {"ALPHA", "BETA2"},
       Problem::kOldHasNoNotes},
      {"the new name is not in the list",
       noted,
       {"BETA", "BETA2"},
       {"ALPHA", "GAMMA"},
       Problem::kNewNotInList},
      {"the new name has notes of its own",
       with_notes(noted, "GAMMA", "; mine\r\n"),
       {"BETA", "GAMMA"},
       {"ALPHA", "GAMMA"},
       Problem::kNewHasNotes},
      {"the old name is still in the list",
       noted,
       {"BETA", "BETA2"},
       {"BETA", "BETA2"},
       Problem::kOldInList},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.behaviour);
    const Renamed renamed = rename_in(row.old, row.rename, row.names);
    ASSERT_TRUE(renamed.refused.has_value());
    EXPECT_EQ(renamed.refused->problem, row.problem);
  }
}

}  // namespace
}  // namespace mkromcalls

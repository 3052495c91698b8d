// The conversion that keeps notes, with renamed entries and notes taken
// from another file.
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
#include "old_file/notes_from_other.h"
#include "old_file/old_notes.h"
#include "old_file/renames.h"
#include "old_files.h"
#include "report/change_report.h"

namespace mkromcalls {
namespace {

using testing_support::at_line_end;
using testing_support::kBetaNotes;
using testing_support::keep;
using testing_support::kList;
using testing_support::plain;
using testing_support::replaced;
using testing_support::with_notes;

// The new list of the renaming tests: BETA's call number now has another
// name.
const std::string kRenamedList =
    "JUMP_TABLE_SIZE = 100\nALPHA = 4\nBETA2 = 8\nGAMMA = 12\n";
const std::string kBeta2Notes =
    replaced(kBetaNotes, "; Function : BETA (", "; Function : BETA2 (");

// The conversion of `list` keeping the notes of `old` with `renames`, and
// the first rename refused, if any.
std::string keep_renamed(const std::string& old, const std::string& list,
                         const std::vector<Rename>& renames,
                         std::optional<Renames::Problem>* refused,
                         ChangeReport* report = nullptr) {
  const std::unique_ptr<OldNotes> notes = OldNotes::read(old);
  EXPECT_NE(notes, nullptr) << "old file refused";
  if (!notes) return "";
  Renames renaming(*notes, renames);
  notes->add_step(renaming);
  std::string include;
  convert_in_memory(list, include, &*notes, report);
  const std::optional<Renames::Refusal> refusal = renaming.refused();
  *refused = refusal ? std::optional(refusal->problem) : std::nullopt;
  return include;
}

TEST(KeepNotes, ARenamedEntryTakesTheNotesOfItsOldName) {
  const std::string commented =
      at_line_end(with_notes(plain(kList), "BETA", kBetaNotes),
                  "romfunc::BETA ", " ; mine");
  // The same notes kept at the end by a run without the rename, where
  // BETA2 got a block of its own.
  const std::string kept_earlier = keep(commented, kRenamedList);
  ASSERT_NE(kept_earlier.find(";@ BETA (was _ROM_CALL_2)\r\n"),
            std::string::npos);
  const std::string expected_from_block =
      at_line_end(with_notes(plain(kRenamedList), "BETA2", kBeta2Notes),
                  "romfunc::BETA2 ", " ; mine");
  // Back from the kept section, the comment on the equate is a line.
  const std::string expected_from_kept =
      with_notes(plain(kRenamedList), "BETA2", kBeta2Notes + "; mine\r\n");
  const struct {
    const char* where;
    const std::string& old;
    const std::string& expected;
  } rows[] = {
      {"gone in this update", commented, expected_from_block},
      {"kept at the end by an earlier run", kept_earlier, expected_from_kept},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.where);
    std::optional<Renames::Problem> refused;
    ChangeReport report;
    EXPECT_EQ(keep_renamed(row.old, kRenamedList, {{"BETA", "BETA2"}}, &refused,
                           &report),
              row.expected);
    EXPECT_EQ(refused, std::nullopt);
    EXPECT_NE(report.text().find("Renamed: BETA2 takes the notes of BETA.\n"),
              std::string::npos)
        << report.text();
    // Nothing is left to suggest a rename for.
    EXPECT_EQ(report.text().find("if it was renamed"), std::string::npos);
  }
}

TEST(KeepNotes, ARenameCarriesTheLinesAmongTheOldBlocksOwnOnce) {
  const std::string line = "; mine, between the equates\r\n";
  const std::string old =
      replaced(with_notes(plain(kList), "BETA", kBetaNotes),
               "doorsos::BETA \tequ\t_ROM_CALL_2\r\n",
               "doorsos::BETA \tequ\t_ROM_CALL_2\r\n" + line);
  std::optional<Renames::Problem> refused;
  const std::string made =
      keep_renamed(old, kRenamedList, {{"BETA", "BETA2"}}, &refused);
  EXPECT_EQ(made,
            replaced(with_notes(plain(kRenamedList), "BETA2", kBeta2Notes),
                     "doorsos::BETA2 \tequ\t_ROM_CALL_2\r\n",
                     "doorsos::BETA2 \tequ\t_ROM_CALL_2\r\n" + line));
}

TEST(KeepNotes, ARenameOnlyNamesTheNewNameOnItsFunctionLine) {
  const struct {
    std::string function_line;
    std::string renamed;
  } rows[] = {
      {"; Function : BETA (int)", "; Function : BETA2 (int)"},
      {"; Function : BETA", "; Function : BETA2"},
      {"; Function : BETA(int)", "; Function : BETA2(int)"},
      // Another name that begins with the old one, or other words, stay.
      {"; Function : BETAX (int)", "; Function : BETAX (int)"},
      {"; Draws BETA", "; Draws BETA"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.function_line);
    const std::string old = with_notes(
        plain(kList), "BETA", row.function_line + "\r\n; Use : it\r\n");
    std::optional<Renames::Problem> refused;
    EXPECT_EQ(keep_renamed(old, kRenamedList, {{"BETA", "BETA2"}}, &refused),
              with_notes(plain(kRenamedList), "BETA2",
                         row.renamed + "\r\n; Use : it\r\n"));
  }
}

TEST(KeepNotes, ARenameThatCannotBeMadeIsRefused) {
  using Problem = Renames::Problem;
  const std::string noted = with_notes(plain(kList), "BETA", kBetaNotes);
  const struct {
    const char* behaviour;
    std::string old;
    std::string list;
    Rename rename;
    Problem problem;
  } rows[] = {
      {"the old name has no notes",
       plain(kList),
       kRenamedList,
       {"BETA", "BETA2"},
       Problem::kOldHasNoNotes},
      {"the old name is nowhere",
       noted,
       kRenamedList,
       {"NOPE", "BETA2"},
       Problem::kOldHasNoNotes},
      {"the new name is not in the list",
       noted,
       kRenamedList,
       {"BETA", "DELTA"},
       Problem::kNewNotInList},
      {"the new name has notes of its own",
       with_notes(noted, "GAMMA", "; Function : GAMMA (mine)\r\n"),
       kRenamedList,
       {"BETA", "GAMMA"},
       Problem::kNewHasNotes},
      {"the new name has only a comment of its own",
       at_line_end(noted, "tios::GAMMA ", " ; mine"),
       kRenamedList,
       {"BETA", "GAMMA"},
       Problem::kNewHasNotes},
      {"the old name is still in the list",
       noted,
       kList,
       {"BETA", "GAMMA"},
       Problem::kOldInList},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.behaviour);
    std::optional<Problem> refused;
    keep_renamed(row.old, row.list, {row.rename}, &refused);
    EXPECT_EQ(refused, row.problem);
  }
}

// The conversion of `list` keeping the notes of `here`, filled from
// `there`, and its report.
std::string keep_filled(const std::string& here, const std::string& there,
                        const std::string& list, ChangeReport& report) {
  const std::unique_ptr<OldNotes> here_notes = OldNotes::read(here);
  const std::unique_ptr<OldNotes> there_notes = OldNotes::read(there);
  EXPECT_NE(here_notes, nullptr);
  EXPECT_NE(there_notes, nullptr);
  if (!here_notes || !there_notes) return "";
  there_notes->read_to_end();
  NotesFromOther from_there(*there_notes);
  here_notes->add_step(from_there);
  report.notes_from("there.h");
  std::string include;
  convert_in_memory(list, include, &*here_notes, &report);
  return include;
}

TEST(KeepNotes, EntriesWithNothingHereTakeWhatTheOtherFileHas) {
  const std::string alpha_mine = "; Function : ALPHA (mine)\r\n";
  const std::string alpha_theirs = "; Function : ALPHA (theirs)\r\n";
  const std::string here =
      at_line_end(with_notes(plain(kList), "ALPHA", alpha_mine), "tios::GAMMA ",
                  " ; my comment");
  // There the entries come in another order: each is found by its name.
  const std::string other_list =
      "JUMP_TABLE_SIZE = 100\nGAMMA = 0\nBETA = 8\nALPHA = 4\n";
  const std::string there = at_line_end(
      at_line_end(
          with_notes(with_notes(plain(other_list), "ALPHA", alpha_theirs),
                     "BETA", kBetaNotes),
          "romfunc::BETA ", " ; their comment"),
      "tios::GAMMA ", " ; their comment");
  ChangeReport report;
  const std::string made = keep_filled(here, there, kList, report);
  // ALPHA and GAMMA keep what they have here; BETA, which had nothing,
  // takes its notes and comment from there.
  EXPECT_EQ(
      made,
      at_line_end(
          at_line_end(with_notes(with_notes(plain(kList), "ALPHA", alpha_mine),
                                 "BETA", kBetaNotes),
                      "romfunc::BETA ", " ; their comment"),
          "tios::GAMMA ", " ; my comment"));
  EXPECT_NE(report.text().find("From there.h: 1 entry takes its notes from "
                               "there: BETA.\n"),
            std::string::npos)
      << report.text();
  EXPECT_NE(report.text().find("Different in there.h: the notes of 2 "
                               "entries, which keep their own: ALPHA, "
                               "GAMMA.\n"),
            std::string::npos)
      << report.text();
  // Filled once, the file has nothing more to take, and nothing differs
  // but what differed.
  ChangeReport again;
  EXPECT_EQ(keep_filled(made, there, kList, again), made);
  EXPECT_EQ(again.text().find("From there.h"), std::string::npos);
}

}  // namespace
}  // namespace mkromcalls

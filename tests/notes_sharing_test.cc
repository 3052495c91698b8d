// Notes that follow a renamed entry, come from a colleague's romcalls.h,
// are counted and are shown for one entry, end to end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "end_to_end.h"
#include "old_files.h"

namespace end_to_end {
namespace {

using mkromcalls::testing_support::kSeparator;
using mkromcalls::testing_support::noted;
using mkromcalls::testing_support::replaced;
using mkromcalls::testing_support::with_notes;

// An offset of 4 bytes is one call number, so Entry_5 = 4 stands at _ROM_CALL_1 (4 / 4). kNewList
// has to keep that same offset for Renamed_5: the tool's rename hints expected below pair the two
// names by their shared call number.
const std::string kOldList =
    "JUMP_TABLE_SIZE = 12\r\nAlpha = 0\r\nEntry_5 = 4\r\nGamma = 8\r\n";
// The maker renamed Entry_5.
const std::string kNewList =
    "JUMP_TABLE_SIZE = 12\r\nAlpha = 0\r\nRenamed_5 = 4\r\nGamma = 8\r\n";

// `include` with the fresh lines of `name` filled in with `use`.
std::string with_note(const std::string& include, const std::string& name,
                      const std::string& use) {
  // The change is made to a copy in memory and returned, so calls nest to give several entries
  // notes before the text is written to the folder.
  return with_notes(include, name, noted(name, use));
}

// Overlapping matches count, as the search resumes one byte after the last hit: "aa" is found
// twice in "aaa". An empty part would match at each position and once at the end.
std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Each test starts from a real romcalls.h made by the tool, adds notes to its text in memory, and
// only then writes it back to the folder for the run under test.
class NotesSharing : public EndToEnd {
 protected:
  // The plain run's romcalls.h of `list`, in the folder, with exec.inc.
  std::string make_include(const std::string& list) {
    // The list stays behind in exec.inc, so a test that needs another list must write it after
    // this call. Call this while romcalls.h in the folder holds no notes: a plain run over notes
    // leaves a romcalls.h~ copy, and the checks of names() would then fail.
    write_bytes(at("exec.inc"), list);
    const ToolRun plain = run();
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so compile
    // only in functions returning void.
    EXPECT_EQ(plain.status, 0);
    return read_bytes(at("romcalls.h"));
  }
};

TEST_F(NotesSharing, ARenamedEntryTakesItsNotesWhenAsked) {
  const std::string old_include =
      with_note(make_include(kOldList), "Entry_5", "hand note");
  const std::string hint =
      "Entry_5 is gone and Renamed_5 is new at _ROM_CALL_1: if it was "
      "renamed, mkromcalls --keep-notes --renamed Entry_5=Renamed_5 gives "
      "Renamed_5 its notes.\r\n";
  // The first pass renames straight after the list changed, while the notes are still in Entry_5's
  // block. The second lets a --keep-notes run move them to the end first, so both places the notes
  // can be carried from are tried.
  for (const bool kept_earlier : {false, true}) {
    SCOPED_TRACE(kept_earlier ? "notes kept at the end by an earlier run"
                              : "entry gone in this update");
    // Both files are written anew, as the pass before left a romcalls.h in which the rename was
    // already made.
    write_bytes(at("romcalls.h"), old_include);
    write_bytes(at("exec.inc"), kNewList);
    // Without the option nothing is carried; the report says what to do.
    const ToolRun check = run({"--check"});
    // --check answers 1 when romcalls.h would change, and 0 when it is up to date, as after the
    // rename below.
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find(said(hint)), std::string::npos) << check.out;
    if (kept_earlier) {
      const ToolRun keep = run({"--keep-notes"});
      EXPECT_EQ(keep.status, 0);
      EXPECT_NE(keep.out.find(said(hint)), std::string::npos) << keep.out;
      // The kept notes are headed by the old name and old call number. This shows that the second
      // pass really starts from notes at the end of the file.
      EXPECT_NE(
          read_bytes(at("romcalls.h")).find(";@ Entry_5 (was _ROM_CALL_1)\r\n"),
          std::string::npos);
    }
    const ToolRun renamed =
        run({"--keep-notes", "--renamed", "Entry_5=Renamed_5"});
    EXPECT_EQ(renamed.status, 0) << renamed.out;
    EXPECT_EQ(renamed.err, "");
    EXPECT_NE(renamed.out.find(said("Renamed: Renamed_5 takes the notes of "
                                    "Entry_5.\r\n")),
              std::string::npos)
        << renamed.out;
    // Once the rename is made, the advice to make it must be gone. The fragment has no line end in
    // it, so it can be searched for as it stands.
    EXPECT_EQ(renamed.out.find("if it was renamed"), std::string::npos);
    // Gone now, its notes are carried, not kept.
    EXPECT_EQ(renamed.out.find(said("Gone: Entry_5 (was _ROM_CALL_1).\r\n")) !=
                  std::string::npos,
              !kept_earlier)
        << renamed.out;
    const std::string include = read_bytes(at("romcalls.h"));
    // The notes stand once, in Renamed_5's block, which names Renamed_5
    // with the parameters as they were written; nothing keeps Entry_5's.
    EXPECT_EQ(count_of(include, "hand note"), 1u);
    EXPECT_NE(
        include.find(kSeparator + noted("Renamed_5", "hand note") + kSeparator +
                     "doorsos::Renamed_5 \tequ\t_ROM_CALL_1\r\n"),
        std::string::npos)
        << include;
    // Renamed_5 does not contain the text Entry_5, so any hit would be a true leftover: a block,
    // an equate or a kept heading.
    EXPECT_EQ(include.find("Entry_5"), std::string::npos) << include;
    EXPECT_EQ(names(), kListAndInclude);
    // Carried once, the file is up to date, with the option or without.
    EXPECT_EQ(run({"--check"}).status, 0);
    // The same rename cannot be made twice: Entry_5 has no notes left to give and Renamed_5 now
    // has its own. The run must fail and leave the file byte for byte as it was.
    const ToolRun again =
        run({"--keep-notes", "--renamed", "Entry_5=Renamed_5"});
    EXPECT_NE(again.status, 0);
    EXPECT_EQ(read_bytes(at("romcalls.h")), include);
  }
}

TEST_F(NotesSharing, TheRenameHintRepeatsWhileTheNotesStayKept) {
  // The run that keeps Entry_5's notes at the end says what to do; every
  // later run says it again, for as long as they stay kept and Renamed_5,
  // at their call number, has none of its own.
  write_bytes(at("romcalls.h"),
              with_note(make_include(kOldList), "Entry_5", "hand note"));
  write_bytes(at("exec.inc"), kNewList);
  ASSERT_EQ(run({"--keep-notes"}).status, 0);
  // The wording differs from the hint in the test above, which is given while the entry disappears
  // from the file. This one speaks of notes that are already at the end.
  const std::string hint = said(
      "Entry_5's notes are kept at the end of romcalls.h, and Renamed_5, at "
      "its call number _ROM_CALL_1, has none: if it was renamed, mkromcalls "
      "--keep-notes --renamed Entry_5=Renamed_5 gives Renamed_5 its "
      "notes.\r\n");
  // --keep-notes stands in the middle so that the last --check shows that keeping the notes once
  // more neither moves them nor silences the hint.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{
           {"--check"}, {"--stats"}, {"--keep-notes"}, {"--check"}}) {
    SCOPED_TRACE(arguments[0]);
    const ToolRun later = run(arguments);
    // Status 0 also for --check: the hint is only advice, and does not make the file count as out
    // of date.
    EXPECT_EQ(later.status, 0);
    EXPECT_NE(later.out.find(hint), std::string::npos) << later.out;
  }
  // With notes of its own, Renamed_5 may not have been Entry_5: no hint.
  write_bytes(at("romcalls.h"),
              with_note(read_bytes(at("romcalls.h")), "Renamed_5", "mine"));
  EXPECT_EQ(run({"--check"}).out.find("if it was renamed"), std::string::npos);
}

TEST_F(NotesSharing, ARenameThatCannotBeMadeWritesNothing) {
  // This local string hides the function noted() for the rest of the test. with_note() is defined
  // outside, so it still reaches the function.
  const std::string noted =
      with_note(with_note(make_include(kOldList), "Entry_5", "hand note"),
                "Gamma", "gamma's own");
  // Alpha in the first row is still in the list as well as without notes, so that row also fixes
  // which of the two reasons is given. Entry_5 has notes in every row, which leaves the other rows
  // one reason each.
  const struct {
    const char* behaviour;
    std::string list;
    std::string rename;
    std::string why;
  } rows[] = {
      {"an old name without notes", kNewList, "Alpha=Renamed_5",
       "Alpha has no notes in romcalls.h, neither in a block nor kept at the "
       "end."},
      {"a new name not in the list", kNewList, "Entry_5=Renamed_6",
       "Renamed_6 is not in exec.inc."},
      {"a new name with notes of its own", kNewList, "Entry_5=Gamma",
       "Gamma has notes of its own in romcalls.h."},
      {"an old name still in the list", kOldList, "Entry_5=Alpha",
       "Entry_5 is still in exec.inc, and keeps its notes."},
  };
  for (const auto& row : rows) {
    for (const char* mode : {"--keep-notes", "--check", "--diff"}) {
      SCOPED_TRACE(std::string(row.behaviour) + ", " + mode);
      write_bytes(at("romcalls.h"), noted);
      write_bytes(at("exec.inc"), row.list);
      const ToolRun result = run({mode, "--renamed", row.rename});
      const std::string error =
          "\r\nERROR : --renamed " + row.rename + ": " + row.why + "\r\n\r\n";
      EXPECT_NE(result.out.find(said(error)), std::string::npos) << result.out;
      EXPECT_EQ(result.err, "");
      // A refused rename is 1 for --keep-notes but 2 for --check, where 1 already means that the
      // file would change. --diff follows --check.
      EXPECT_EQ(result.status, std::string(mode) == "--keep-notes" ? 1 : 2);
      // "+++" heads the new file in a unified diff, so its absence shows that --diff stopped at
      // the error and printed no changes.
      EXPECT_EQ(result.out.find("+++"), std::string::npos);
      EXPECT_EQ(read_bytes(at("romcalls.h")), noted);
      EXPECT_EQ(names(), kListAndInclude);
    }
  }
}

TEST_F(NotesSharing, NotesFromAnotherFileFillOnlyWhatIsEmptyHere) {
  // A colleague documented Alpha and Renamed_5, with a comment and a line
  // of their own on Renamed_5's equates; here only Alpha has notes.
  const std::string theirs =
      with_note(with_note(make_include(kNewList), "Alpha", "their alpha"),
                "Renamed_5", "their five");
  const std::string their_equate = "romfunc::Renamed_5 \tequ\t_ROM_CALL_1\r\n";
  std::string colleague = theirs;
  // If the equate were not found, find() would give npos and replace() would throw, so a change in
  // the tool's format cannot let this test pass with an unedited colleague's file.
  colleague.replace(colleague.find(their_equate), their_equate.size(),
                    "romfunc::Renamed_5 \tequ\t_ROM_CALL_1 ; fast\r\n"
                    "MY_FIVE\tequ\tdoorsos::Renamed_5\r\n");
  fs::create_directory(at("colleague"));
  write_bytes(at("colleague") / "romcalls.h", colleague);
  const std::string mine =
      with_note(make_include(kNewList), "Alpha", "my alpha");
  write_bytes(at("romcalls.h"), mine);
  const ToolRun check =
      run({"--check", "--notes-from", "colleague/romcalls.h"});
  // The 1 comes from Renamed_5, which has something to take. Alpha's differing notes are reported
  // but are no change, as the status 0 after the notes are taken shows.
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(
      check.out.find(said("From colleague/romcalls.h: 1 entry would take "
                          "its notes from there: Renamed_5.\r\n"
                          "Different in colleague/romcalls.h: the notes of "
                          "1 entry, which keeps its own: Alpha.\r\n")),
      std::string::npos)
      << check.out;
  // The value is joined with = here and is a separate argument in the checks around it, so both
  // spellings are covered.
  const ToolRun keep =
      run({"--keep-notes", "--notes-from=colleague/romcalls.h"});
  EXPECT_EQ(keep.status, 0) << keep.out;
  const std::string include = read_bytes(at("romcalls.h"));
  EXPECT_NE(include.find(noted("Alpha", "my alpha")), std::string::npos);
  EXPECT_EQ(include.find("their alpha"), std::string::npos);
  EXPECT_NE(include.find(noted("Renamed_5", "their five") + kSeparator +
                         "doorsos::Renamed_5 \tequ\t_ROM_CALL_1\r\n"
                         "tios::Renamed_5    \tequ\t_ROM_CALL_1\r\n"
                         "romfunc::Renamed_5 \tequ\t_ROM_CALL_1 ; fast\r\n"
                         "MY_FIVE\tequ\tdoorsos::Renamed_5\r\n"),
            std::string::npos)
      << include;
  EXPECT_EQ(read_bytes(at("colleague") / "romcalls.h"), colleague);
  EXPECT_EQ(run({"--check", "--notes-from", "colleague/romcalls.h"}).status, 0);
  EXPECT_EQ(run({"--check"}).status, 0);
  // A line of a person's right after an entry's equates is no change of
  // the tool's lines: what would change is only what comes from there.
  const std::string alpha_equate = "romfunc::Alpha \tequ\t_ROM_CALL_0\r\n";
  // Starts again from the file in which Renamed_5 is still empty, so the colleague's file has one
  // entry to give, and the alias after Alpha's equates must not add to that.
  std::string aliased = mine;
  aliased.replace(aliased.find(alpha_equate), alpha_equate.size(),
                  alpha_equate + "MY_ALIAS\tequ\ttios::Alpha\r\n");
  write_bytes(at("romcalls.h"), aliased);
  EXPECT_EQ(run({"--check"}).status, 0);
  const ToolRun aliased_check =
      run({"--check", "--notes-from", "colleague/romcalls.h"});
  EXPECT_EQ(aliased_check.status, 1);
  EXPECT_EQ(aliased_check.out.find("all the same"), std::string::npos)
      << aliased_check.out;
  EXPECT_NE(aliased_check.out.find(said("From colleague/romcalls.h: 1 entry "
                                        "would take its notes from there: "
                                        "Renamed_5.\r\n")),
            std::string::npos)
      << aliased_check.out;
  // -C: the file is named from the folder the tool works in.
  write_bytes(at("romcalls.h"), mine);
  write_bytes(at("colleague") / "exec.inc", kNewList);
  // The roles are swapped: the colleague's file is now the one worked on, and the other gives
  // notes. It has notes only for Alpha, which the colleague documented too, so nothing would be
  // taken and the status is 0.
  const ToolRun elsewhere =
      run({"-C", "colleague", "--check", "--notes-from", "../romcalls.h"});
  EXPECT_EQ(elsewhere.status, 0) << elsewhere.out;
  EXPECT_NE(
      elsewhere.out.find(said("Different in ../romcalls.h: the notes of 1 "
                              "entry, which keeps its own: Alpha.\r\n")),
      std::string::npos)
      << elsewhere.out;
}

TEST_F(NotesSharing, NotesFromAFileThatCannotBeTakenWriteNothing) {
  const std::string mine =
      with_note(make_include(kNewList), "Alpha", "my alpha");
  fs::create_directory(at("folder"));
  write_bytes(at("foreign.h"), "; my own include file\r\nX equ 1\r\n");
  const struct {
    const char* file;
    std::string error;
  } rows[] = {
      {"missing.h",
       "\r\nERROR : Could not read missing.h, given with --notes-from.\r\n"},
      {"folder",
       "\r\nERROR : Could not read folder, given with --notes-from.\r\n"},
      {"foreign.h",
       "\r\nERROR : foreign.h was not written by mkromcalls: --notes-from "
       "takes notes only from a romcalls.h that mkromcalls wrote.\r\n"},
  };
  for (const auto& row : rows) {
    for (const char* mode : {"--keep-notes", "--check"}) {
      SCOPED_TRACE(std::string(row.file) + ", " + mode);
      write_bytes(at("romcalls.h"), mine);
      const ToolRun result = run({mode, "--notes-from", row.file});
      // rfind with position 0 is a starts-with test: the error must come before anything else the
      // run prints.
      EXPECT_EQ(result.out.rfind(said(row.error), 0), 0u) << result.out;
      EXPECT_EQ(result.status, std::string(mode) == "--keep-notes" ? 1 : 2);
      EXPECT_EQ(read_bytes(at("romcalls.h")), mine);
    }
  }
}

TEST_F(NotesSharing, StatsCountsTheEntriesWithNotesAndWritesNothing) {
  std::string list = "JUMP_TABLE_SIZE = 64\r\n";
  for (int entry = 0; entry < 14; ++entry) {
    // E0 to E13 get the offsets 0 to 52, so each entry's number is also its call number: E1 is at
    // _ROM_CALL_1.
    list += "E" + std::to_string(entry) + " = " + std::to_string(4 * entry) +
            "\r\n";
  }
  std::string include = with_note(
      with_note(with_note(make_include(list), "E3", "three"), "E13", "gone"),
      "E0", "zero");
  // E13 leaves the list: its notes go to the end of romcalls.h.
  list.erase(list.find("E13 = "));
  // E13 was the last record, so erasing from its name to the end of the text removed it alone and
  // left 13 entries.
  write_bytes(at("exec.inc"), list);
  write_bytes(at("romcalls.h"), include);
  ASSERT_EQ(run({"--keep-notes"}).status, 0);
  include = read_bytes(at("romcalls.h"));
  const ToolRun stats = run({"--stats"});
  EXPECT_EQ(stats.status, 0);
  EXPECT_EQ(stats.err, "");
  // E0 and E3 have notes, which leaves 11. The first ten are named, E1 to E11 without E3, and E12
  // is the "1 more".
  EXPECT_EQ(
      stats.out,
      said("With notes: 2 of the 13 entries in exec.inc.\r\n"
           "Without notes: 11: E1, E2, E4, E5, E6, E7, E8, E9, E10, E11 and "
           "1 more.\r\n"
           "Kept at the end of romcalls.h: 1 set of notes of entries no "
           "longer in exec.inc.\r\n\r\n"));
  EXPECT_EQ(read_bytes(at("romcalls.h")), include);
  EXPECT_EQ(names(), kListAndInclude);

  // A block that holds only a comment on one of its equates, or only a
  // line of a person's among them, is as much theirs as notes are:
  // --keep-notes keeps both, and --stats counts both.
  write_bytes(at("romcalls.h"),
              replaced(replaced(include, "tios::E1    \tequ\t_ROM_CALL_1\r\n",
                                "tios::E1    \tequ\t_ROM_CALL_1 ; used\r\n"),
                       "doorsos::E2 \tequ\t_ROM_CALL_2\r\n",
                       "doorsos::E2 \tequ\t_ROM_CALL_2\r\nMY_E2\tequ\t1\r\n"));
  // E1 and E2 now count as well, 2 + 2 = 4, and the 9 left are few enough to be named in full.
  EXPECT_EQ(run({"--stats"}).out,
            said("With notes: 4 of the 13 entries in exec.inc.\r\n"
                 "Without notes: 9: E4, E5, E6, E7, E8, E9, E10, E11, E12.\r\n"
                 "Kept at the end of romcalls.h: 1 set of notes of entries no "
                 "longer in exec.inc.\r\n\r\n"));

  write_bytes(at("romcalls.h"), "; my own include file\r\n");
  const ToolRun foreign = run({"--stats"});
  EXPECT_EQ(foreign.status, 2);
  EXPECT_EQ(foreign.out,
            said("\r\nERROR : romcalls.h was not written by mkromcalls, so it "
                 "holds no notes that mkromcalls can read.\r\n\r\n"));
  fs::remove(at("romcalls.h"));
  EXPECT_EQ(run({"--stats"}).status, 2);
  fs::remove(at("exec.inc"));
  // Both files are gone by now, and the message is the one for the list.
  EXPECT_EQ(run({"--stats"}).out, said(kCannotOpenInput));
}

TEST_F(NotesSharing, ShowPrintsOneEntrysBlockAsTheEditorWantsIt) {
  std::string include =
      with_note(make_include(kOldList), "Entry_5", "hand note");
  const std::string equate = "romfunc::Entry_5 \tequ\t_ROM_CALL_1";
  // The equate is held without its line end, so the comment lands on the same line, before the CR
  // LF.
  include.insert(include.find(equate) + equate.size(), " ; mine");
  write_bytes(at("romcalls.h"), include);
  const std::string block = kSeparator + noted("Entry_5", "hand note") +
                            kSeparator +
                            "doorsos::Entry_5 \tequ\t_ROM_CALL_1\r\n"
                            "tios::Entry_5    \tequ\t_ROM_CALL_1\r\n" +
                            equate + " ; mine\r\n\r\n";
  // As the platform's own text: an editor shows it with nothing stray.
  std::string shown;
  // Each CR LF pair becomes one platform line end, and the extra step passes over its LF. Inside
  // the loop the index hides the fixture's at().
  for (std::size_t at = 0; at < block.size(); ++at) {
    if (block.compare(at, 2, "\r\n") == 0) {
      shown += program_line_end();
      ++at;
    } else {
      shown += block[at];
    }
  }
  // The bare name and the name under each of the three prefixes must find the same block.
  for (const char* name :
       {"Entry_5", "doorsos::Entry_5", "tios::Entry_5", "romfunc::Entry_5"}) {
    SCOPED_TRACE(name);
    const ToolRun result = run({"--show", name});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, said(shown));
  }
  // Only the case and the underscore differ from Entry_5, which is close enough for a suggestion.
  // Zzzzzzzz below is near no entry and gets none.
  const ToolRun unknown = run({"--show=entry5"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.out,
            said("\r\nERROR : romcalls.h has no entry entry5. Did you mean "
                 "Entry_5?\r\n\r\n"));
  EXPECT_EQ(run({"--show", "Zzzzzzzz"}).out,
            said("\r\nERROR : romcalls.h has no entry Zzzzzzzz.\r\n\r\n"));
  // An entry whose notes are kept at the end shows them.
  write_bytes(at("exec.inc"), kNewList);
  ASSERT_EQ(run({"--keep-notes"}).status, 0);
  const ToolRun kept = run({"--show", "Entry_5"});
  EXPECT_EQ(kept.status, 0);
  EXPECT_EQ(kept.out.rfind(
                said("Entry_5 has no block in romcalls.h; the notes "
                     "kept for it at the end:" +
                     program_line_end() + "; Function : Entry_5 (short x)" +
                     program_line_end()),
                0),
            0u)
      << kept.out;
  EXPECT_EQ(names(), kListAndInclude);
  fs::remove(at("romcalls.h"));
  // A missing romcalls.h gives 2, apart from the 1 for a name that the file does not have.
  EXPECT_EQ(run({"--show", "Entry_5"}).status, 2);
}

}  // namespace
}  // namespace end_to_end

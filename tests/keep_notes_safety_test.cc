// --keep-notes, end to end, when something happens during the run: a
// signal, a kill, a second run, a save by an editor, a failed write or
// sync, a file whose kind a rename would change.

#include "end_to_end.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "end_to_end_config.h"
#include "old_file/old_notes.h"
#include "report/change_report.h"
#include "runs/conversion.h"

namespace end_to_end {
namespace {

using namespace std::string_literals;

const std::string kChanged =
    "\r\nERROR : romcalls.h changed during the run, so it was not replaced. "
    "Run mkromcalls --keep-notes again.\r\n\r\n";
const std::string kNotDurable =
    "\r\nERROR : romcalls.h was replaced, but its folder could not be synced: "
    "the change may not survive a power cut.\r\n\r\n";

// The list of the keep_notes fixtures and 4,000 more entries, for a held
// run: the list is read in blocks of 64 KiB, each whole before it is
// scanned, and all but its last line must hold one, which fills more than
// a block of the new file.
std::string held_list() {
  std::string list = keep_notes_list();
  for (int entry = 0; entry < 4000; ++entry) {
    list += "FILLER_" + std::to_string(entry) + " = " +
            std::to_string(4 * (entry % 2000)) + "\r\n";
  }
  return list;
}

// What --keep-notes makes of `old` with `list`, and what it says it changed.
std::string kept_conversion(const std::string& old, const std::string& list,
                            std::string& changes) {
  const std::unique_ptr<mkromcalls::OldNotes> notes =
      mkromcalls::OldNotes::read(old);
  EXPECT_TRUE(notes != nullptr);
  if (!notes) return "";
  mkromcalls::ChangeReport report;
  std::string include;
  mkromcalls::convert_in_memory(list, include, notes.get(), &report);
  changes = report.text();
  return include;
}

// Why a held run cannot be stopped by a signal here, or null.
const char* why_runs_cannot_be_signalled() {
  if (!environment_or("MKROMCALLS_RUNNER", "").empty()) {
    return "the signal would reach the launcher, not the program";
  }
  return nullptr;
}

TEST_F(EndToEnd, KeepNotesStoppedFromOutsideLeavesNoTemporaryFile) {
  if (const char* why = why_runs_cannot_be_signalled()) GTEST_SKIP() << why;
  const std::string old = expected_include("keep_notes_old.h");
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal_number));
    write_bytes(at("romcalls.h"), old);
    const ToolRun result = run_held(held_list(), [&](pid_t run) {
      kill(run, signal_number);
      return false;
    });
    EXPECT_EQ(result.status, 128 + signal_number);
    EXPECT_EQ(read_bytes(at("romcalls.h")), old);
    EXPECT_EQ(names(), kListAndInclude);
  }
}

TEST_F(EndToEnd, KeepNotesStartedWithASignalIgnoredKeepsItIgnored) {
  // Under nohup, or from a build tool that ignores SIGHUP, a hang-up must
  // not end the run.
  if (const char* why = why_runs_cannot_be_signalled()) GTEST_SKIP() << why;
  write_bytes(at("romcalls.h"), expected_include("keep_notes_old.h"));
  const std::string old = expected_include("keep_notes_old.h");
  const ToolRun result = run_held(
      held_list(),
      [](pid_t run) {
        kill(run, SIGHUP);
        return true;
      },
      {}, SIGHUP);
  std::string changes;
  const std::string expected = kept_conversion(old, held_list(), changes);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, said(kProcessing) + kKeptOneAndOne + changes);
  EXPECT_EQ(read_bytes(at("romcalls.h")), expected);
  EXPECT_EQ(names(), kListAndInclude);
}

TEST_F(EndToEnd, KeepNotesRunKilledOutrightIsCleanedUpByTheNextRun) {
  if (const char* why = why_runs_cannot_be_signalled()) GTEST_SKIP() << why;
  const std::string old = expected_include("keep_notes_old.h");
  write_bytes(at("romcalls.h"), old);
  const ToolRun killed = run_held(held_list(), [](pid_t run) {
    kill(run, SIGKILL);
    return false;
  });
  EXPECT_EQ(killed.status, 128 + SIGKILL);
  EXPECT_EQ(read_bytes(at("romcalls.h")), old);
  ASSERT_EQ(names().size(), 3u) << "no file left by the killed run";

  fs::remove(at("exec.inc"));
  write_bytes(at("exec.inc"), keep_notes_list());
  const ToolRun next = run({"--keep-notes"});
  EXPECT_EQ(next.out,
            said(said(kProcessing) + kKeptOneAndOne + kKeepNotesChanges));
  EXPECT_EQ(read_bytes(at("romcalls.h")),
            expected_include("keep_notes_expected.h"));
  EXPECT_EQ(names(), kListAndInclude);
}

TEST_F(EndToEnd, KeepNotesNeverRemovesAPersonsFileBesideTheIncludeFile) {
  // Copies a person made, under names that older versions used for their
  // own files too: none is removed, none stops the run.
  const std::string old = expected_include("keep_notes_old.h");
  write_bytes(at("exec.inc"), keep_notes_list());
  write_bytes(at("romcalls.h"), old);
  const char* const persons[] = {"romcalls.h.new-backup",
                                 "romcalls.h.saved-backup", "romcalls.h~"};
  for (const char* name : persons) {
    write_bytes(at(name), old);
    fs::permissions(at(name), fs::perms(0644));
  }
  EXPECT_EQ(run({"--check"}).status, 1);
  const ToolRun result = run({"--keep-notes"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            said(said(kProcessing) + kKeptOneAndOne + kKeepNotesChanges));
  EXPECT_EQ(read_bytes(at("romcalls.h")),
            expected_include("keep_notes_expected.h"));
  for (const char* name : persons) EXPECT_EQ(read_bytes(at(name)), old) << name;
}

// The start of the line a run prints once it has waited a second for
// another, which names the folder.
const std::string kWaitingStart =
    said("\r\nWaiting for another mkromcalls run in ");
const std::string kWaitingEnd = said(" to finish.\r\n");

TEST_F(EndToEnd, KeepNotesRunsSideBySideTakeTurns) {
  // Two folders whose romcalls.h lead to one file: while a run in the
  // first waits for its list, a run in the second waits for the first,
  // says so after a second, and then works from what the first wrote.
  const fs::path shared = root_ / "shared";
  const fs::path second = root_ / "second";
  fs::create_directories(shared);
  fs::create_directories(second);
  const std::string old = expected_include("keep_notes_old.h");
  write_bytes(shared / "romcalls.h", old);
  fs::create_symlink("../shared/romcalls.h", at("romcalls.h"));
  fs::create_symlink("../shared/romcalls.h", second / "romcalls.h");
  write_bytes(second / "exec.inc", keep_notes_list());
  StartedRun second_run;
  const ToolRun held = run_held(
      held_list(),
      [&](pid_t) {
        second_run = start({"--keep-notes"}, "second", second);
        std::string said;
        for (int tries = 0; tries < 400; ++tries) {
          said = read_bytes(second_run.out);
          if (said.find(kWaitingEnd) != std::string::npos) break;
          usleep(25000);
        }
        EXPECT_EQ(said.rfind(kWaitingStart, 0), 0u) << said;
        // Still waiting: it has read nothing yet.
        EXPECT_EQ(said.find("Processing"), std::string::npos) << said;
        return true;
      },
      shared);
  const ToolRun second_result = finish(second_run);
  std::string changes;
  const std::string first_version = kept_conversion(old, held_list(), changes);
  EXPECT_EQ(held.status, 0);
  EXPECT_EQ(held.out.find("ERROR"), std::string::npos) << held.out;
  EXPECT_EQ(second_result.status, 0);
  const std::size_t waited = second_result.out.find(kWaitingEnd);
  ASSERT_NE(waited, std::string::npos) << second_result.out;
  EXPECT_EQ(second_result.out.substr(waited + kWaitingEnd.size())
                .rfind(said(kProcessing), 0),
            0u)
      << second_result.out;
  EXPECT_EQ(second_result.out.find("ERROR"), std::string::npos);
  EXPECT_EQ(read_bytes(shared / "romcalls.h"),
            kept_conversion(first_version, keep_notes_list(), changes));
  EXPECT_EQ(names_in(shared), std::vector<std::string>{"romcalls.h"});
}

TEST_F(EndToEnd, AQuietRunWaitsForAnotherWithoutAWord) {
  // As above, but the second run is quiet: it waits well past the second
  // after which it would say so, and prints nothing of it.
  const fs::path shared = root_ / "shared";
  const fs::path second = root_ / "second";
  fs::create_directories(shared);
  fs::create_directories(second);
  write_bytes(shared / "romcalls.h", expected_include("keep_notes_old.h"));
  fs::create_symlink("../shared/romcalls.h", at("romcalls.h"));
  fs::create_symlink("../shared/romcalls.h", second / "romcalls.h");
  write_bytes(second / "exec.inc", keep_notes_list());
  StartedRun second_run;
  std::string said_while_waiting;
  const ToolRun held = run_held(
      held_list(),
      [&](pid_t) {
        second_run = start({"--keep-notes", "-q"}, "second", second);
        usleep(2500000);
        said_while_waiting = read_bytes(second_run.out);
        return true;
      },
      shared);
  const ToolRun second_result = finish(second_run);
  EXPECT_EQ(held.status, 0);
  EXPECT_EQ(said_while_waiting, "");
  EXPECT_EQ(second_result.status, 0);
  EXPECT_EQ(second_result.out, "");
}

TEST_F(EndToEnd, KeepNotesRunsStartedTogetherEndAsOneRunAlone) {
  // A build's parallel steps start the tool at once, and a CI job's check
  // may run beside them: none fails because of another, the file ends as
  // one run alone leaves it, and only one run writes it.
  const std::vector<std::string> keep = {"--keep-notes"};
  const std::vector<std::string> check = {"--check", "-q"};
  const std::vector<std::vector<std::string>> runs = {
      keep, keep, check, keep, keep, check, keep, keep, keep, check};
  write_bytes(at("exec.inc"), keep_notes_list());
  write_bytes(at("romcalls.h"), expected_include("keep_notes_old.h"));
  const std::vector<ToolRun> results = run_together(runs);
  ASSERT_EQ(results.size(), runs.size());
  std::size_t written = 0;
  for (std::size_t run = 0; run < runs.size(); ++run) {
    SCOPED_TRACE(run);
    const ToolRun& result = results[run];
    EXPECT_EQ(result.out.find("ERROR"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "");
    if (runs[run] == check) {
      // Before the runs that write, or after the one that did.
      EXPECT_TRUE(result.status == 0 || result.status == 1) << result.status;
      continue;
    }
    EXPECT_EQ(result.status, 0);
    if (result.out.find(said(kUpToDate)) == std::string::npos) {
      ++written;
      EXPECT_NE(result.out.find(said(kKeptOneAndOne + kKeepNotesChanges)),
                std::string::npos)
          << result.out;
    } else {
      EXPECT_NE(result.out.find(said(kUpToDate + kNothingChangedBetaUsed)),
                std::string::npos)
          << result.out;
    }
  }
  EXPECT_EQ(written, 1u);
  EXPECT_EQ(read_bytes(at("romcalls.h")),
            expected_include("keep_notes_expected.h"));
  EXPECT_EQ(names(), kListAndInclude);
}

struct SaveCase {
  const char* behaviour;
  const char* before;  // romcalls.h when the run starts: "old", "" or null
  std::function<void(const fs::path& file, const std::string& old)> save;
  const char* after;  // what the person's save left: "old+", "old", "" or
                      // null for no file
};

TEST_F(EndToEnd, KeepNotesNeverOverwritesASaveMadeDuringTheRun) {
  const std::string note = "; a note saved meanwhile\r\n";
  const SaveCase cases[] = {
      {"saved in place", "old",
       [&](const fs::path& file, const std::string& old) {
         write_bytes(file, old + note);
       },
       "old+"},
      {"saved by a rename", "old",
       [&](const fs::path& file, const std::string& old) {
         write_bytes(file.string() + "~", old + note);
         fs::rename(file.string() + "~", file);
       },
       "old+"},
      {"found empty while an editor saved it", "",
       [](const fs::path& file, const std::string& old) {
         write_bytes(file, old);
       },
       "old"},
      {"emptied during the run", "old",
       [](const fs::path& file, const std::string&) { write_bytes(file, ""); },
       ""},
      {"removed during the run", "old",
       [](const fs::path& file, const std::string&) { fs::remove(file); },
       nullptr},
      {"made during the run", nullptr,
       [](const fs::path& file, const std::string& old) {
         write_bytes(file, old);
       },
       "old"},
  };
  const std::string old = expected_include("keep_notes_old.h");
  for (const SaveCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    fs::remove(at("romcalls.h"));
    if (row.before != nullptr) {
      write_bytes(at("romcalls.h"), row.before == "old"s ? old : "");
    }
    const ToolRun result = run_held(held_list(), [&](pid_t) {
      row.save(at("romcalls.h"), old);
      return true;
    });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, said(kProcessing + kChanged));
    if (row.after == nullptr) {
      EXPECT_FALSE(fs::exists(at("romcalls.h")));
      EXPECT_EQ(names(), std::vector<std::string>{"exec.inc"});
      continue;
    }
    const std::string after = row.after == "old+"s  ? old + note
                              : row.after == "old"s ? old
                                                    : "";
    EXPECT_EQ(read_bytes(at("romcalls.h")), after);
    EXPECT_EQ(names(), kListAndInclude);
  }
}

TEST_F(EndToEnd, KeepNotesTakesASaveOfExactlyItsNewVersionForDone) {
  // Another writer (a run that took no lock, a person's copy of the new
  // file) made the file, during the run, into exactly what the run would
  // write: nothing is refused, and nothing more is written.
  const std::string old = expected_include("keep_notes_old.h");
  for (const bool file_before : {true, false}) {
    SCOPED_TRACE(file_before ? "over an old file" : "where there was none");
    std::string changes;
    std::string made;
    if (file_before) {
      made = kept_conversion(old, held_list(), changes);
    } else {
      mkromcalls::convert_in_memory(held_list(), made);
    }
    fs::remove(at("romcalls.h"));
    if (file_before) write_bytes(at("romcalls.h"), old);
    const ToolRun result = run_held(held_list(), [&](pid_t) {
      write_bytes(at("romcalls.h"), made);
      return true;
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.find("ERROR"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(said(kUpToDate)), std::string::npos)
        << result.out;
    EXPECT_EQ(read_bytes(at("romcalls.h")), made);
    EXPECT_EQ(names(), kListAndInclude);
  }
}

// The copy that a failed write in place left in the folder, or "".
std::string copy_left_in(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (name.rfind("romcalls.h.mkromcalls-saved-", 0) == 0) return name;
  }
  return "";
}

TEST_F(EndToEnd, KeepNotesReportsFailedSyncsAndWrites) {
  if (const char* why = why_faults_cannot_be_made()) GTEST_SKIP() << why;
  const std::string old = expected_include("keep_notes_old.h");
  const std::string expected = expected_include("keep_notes_expected.h");
  write_bytes(at("exec.inc"), keep_notes_list());

  // The new file never reaches the disk: the old one stays.
  write_bytes(at("romcalls.h"), old);
  ChildSetup setup;
  setup.fault = "fsync-file";
  ToolRun result = run_with(setup, {"--keep-notes"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, said(kProcessing + kCannotWrite + kLeftAsItWas));
  EXPECT_EQ(read_bytes(at("romcalls.h")), old);
  EXPECT_EQ(names(), kListAndInclude);
  // Quiet, the run says what went wrong, and only that.
  result = run_with(setup, {"--keep-notes", "-q"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, said(kCannotWrite));

  // The rename may not reach it: the run says so, quiet or not.
  setup.fault = "fsync-folder";
  result = run_with(setup, {"--keep-notes"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, said(said(kProcessing) + kKeptOneAndOne +
                             kKeepNotesChanges + kNotDurable));
  EXPECT_EQ(read_bytes(at("romcalls.h")), expected);
  EXPECT_EQ(names(), kListAndInclude);
  write_bytes(at("romcalls.h"), old);
  result = run_with(setup, {"--keep-notes", "--quiet"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, said(kNotDurable));
  EXPECT_EQ(read_bytes(at("romcalls.h")), expected);

  // Written in place, the file is touched only once the complete copy
  // beside it is known to be on the disk.
  write_bytes(at("romcalls.h"), old);
  fs::create_hard_link(at("romcalls.h"), at("mine.h"));
  result = run_with(setup, {"--keep-notes"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, said(kProcessing + kCannotWrite + kLeftAsItWas));
  EXPECT_EQ(read_bytes(at("romcalls.h")), old);
  EXPECT_EQ(names(),
            (std::vector<std::string>{"exec.inc", "mine.h", "romcalls.h"}));
  fs::remove(at("mine.h"));

  // Written in place (the file has a second name), and that fails: the
  // complete new version stays beside it, and the next run stops there.
  write_bytes(at("romcalls.h"), old);
  fs::create_hard_link(at("romcalls.h"), at("mine.h"));
  setup.fault = "ftruncate";
  result = run_with(setup, {"--keep-notes"});
  const std::string copy = copy_left_in(names());
  ASSERT_NE(copy, "") << "no copy left";
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, said(kProcessing +
                             "\r\nERROR : Could not write romcalls.h; its "
                             "complete new version is in " +
                             copy + ".\r\n\r\n"));
  EXPECT_EQ(read_bytes(at(copy.c_str())), expected);
  const std::string half_written = read_bytes(at("romcalls.h"));
  result = run({"--keep-notes"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            said("\r\nERROR : " + copy +
                 " holds a complete new romcalls.h from a run that did not "
                 "finish writing romcalls.h. Compare the two, keep what is "
                 "right, and remove the copy.\r\n\r\n" +
                 kLeftAsItWas));
  EXPECT_EQ(read_bytes(at("romcalls.h")), half_written);
  EXPECT_EQ(read_bytes(at(copy.c_str())), expected);
}

TEST_F(EndToEnd, KeepNotesReportsAFailedReadOfTheOldFile) {
  if (const char* why = why_faults_cannot_be_made()) GTEST_SKIP() << why;
  const std::string old = expected_include("keep_notes_old.h");
  write_bytes(at("exec.inc"), keep_notes_list());
  write_bytes(at("romcalls.h"), old);
  const std::string cannot_read =
      "\r\nERROR : Could not read romcalls.h.\r\n\r\n";
  // Its start read for its line ends and then its header, the rest is read
  // while the new file is made.
  ChildSetup setup;
  setup.fault = "read-include-after=2";
  ToolRun result = run_with(setup, {"--keep-notes"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, said(kProcessing + cannot_read + kLeftAsItWas));
  EXPECT_EQ(read_bytes(at("romcalls.h")), old);
  EXPECT_EQ(names(), kListAndInclude);

  // Not even its header: the file is not taken for someone else's.
  setup.fault = "read-include-at-once";
  result = run_with(setup, {"--keep-notes"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, said(cannot_read));
  EXPECT_EQ(read_bytes(at("romcalls.h")), old);
  EXPECT_EQ(names(), kListAndInclude);
}

TEST_F(EndToEnd, KeepNotesSignalRightAfterTheTemporaryFileIsMadeLeavesNothing) {
  if (const char* why = why_faults_cannot_be_made()) GTEST_SKIP() << why;
  const std::string old = expected_include("keep_notes_old.h");
  write_bytes(at("exec.inc"), keep_notes_list());
  write_bytes(at("romcalls.h"), old);
  ChildSetup setup;
  setup.fault = "term-on-create";
  const ToolRun result = run_with(setup, {"--keep-notes"});
  EXPECT_EQ(result.status, 128 + SIGTERM);
  // The temporary file is made once the new file differs from the old.
  EXPECT_EQ(result.out, said(kProcessing));
  EXPECT_EQ(read_bytes(at("romcalls.h")), old);
  EXPECT_EQ(names(), kListAndInclude);
}

struct IdentityCase {
  const char* behaviour;
  bool linux_only;
  // Gives the file what a rename would lose; false when it cannot here.
  std::function<bool(const fs::path& file)> make;
};

// The value of an extended attribute, or "" when there is none.
std::string attribute_of(const fs::path& file, const char* name) {
  char value[512];
  const ssize_t size = getxattr(file.c_str(), name, value, sizeof value);
  return size < 0 ? "" : std::string(value, static_cast<std::size_t>(size));
}

// The line that the fault library's saves add to romcalls.h.
const std::string kSavedLine = "; saved by an editor meanwhile\r\n";

TEST_F(EndToEnd, KeepNotesSeesASaveMadeBetweenItsReadsAndItsWrite) {
  if (const char* why = why_faults_cannot_be_made()) GTEST_SKIP() << why;
  const std::string old = expected_include("keep_notes_old.h");
  write_bytes(at("exec.inc"), keep_notes_list());
  const struct {
    const char* moment;
    const char* fault;
    bool in_place;
    std::string out;
  } rows[] = {
      // Nothing is made from a file read half before, half after a save.
      {"right after the first read", "change-include-after-read", false,
       kChanged},
      {"right before it is written in place", "change-include-on-copy", true,
       kProcessing + kChanged},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.moment);
    fs::remove(at("mine.h"));
    write_bytes(at("romcalls.h"), old);
    if (row.in_place) fs::create_hard_link(at("romcalls.h"), at("mine.h"));
    ChildSetup setup;
    setup.fault = row.fault;
    const ToolRun result = run_with(setup, {"--keep-notes"});
    EXPECT_EQ(result.out, said(row.out));
    EXPECT_EQ(read_bytes(at("romcalls.h")), old + kSavedLine);
    EXPECT_EQ(copy_left_in(names()), "");
    EXPECT_EQ(names().size(), row.in_place ? 3u : 2u);
  }
}

TEST_F(EndToEnd, KeepNotesSignalDuringTheReplacementLetsItFinish) {
  if (const char* why = why_faults_cannot_be_made()) GTEST_SKIP() << why;
  const std::string expected = expected_include("keep_notes_expected.h");
  write_bytes(at("exec.inc"), keep_notes_list());
  const fs::path log = root_ / "log";
  for (const bool in_place : {false, true}) {
    SCOPED_TRACE(in_place ? "written in place" : "renamed");
    fs::remove(at("mine.h"));
    fs::remove(log);
    write_bytes(at("romcalls.h"), expected_include("keep_notes_old.h"));
    if (in_place) fs::create_hard_link(at("romcalls.h"), at("mine.h"));
    ChildSetup setup;
    setup.fault = "term-on-rename";
    setenv("MKROMCALLS_FAULT_LOG", log.c_str(), 1);
    const ToolRun result = run_with(setup, {"--keep-notes"});
    unsetenv("MKROMCALLS_FAULT_LOG");
    // The signal came with the first rename; the run ended by it, but only
    // once the new file was whole in place and its folder synced.
    EXPECT_EQ(result.status, 128 + SIGTERM);
    EXPECT_EQ(result.out, said(kProcessing));
    EXPECT_EQ(read_bytes(at("romcalls.h")), expected);
    if (in_place) {
      EXPECT_EQ(read_bytes(at("mine.h")), expected);
    }
    EXPECT_EQ(names().size(), in_place ? 3u : 2u);
    const std::string steps = read_bytes(log);
    EXPECT_EQ(steps.substr(steps.rfind("rename\n")),
              in_place ? "rename\nfsync folder\nfsync folder\n"
                       : "rename\nfsync folder\n");
  }
}

TEST_F(EndToEnd, KeepNotesKeepsWhatTheFileIs) {
  const bool launched = !environment_or("MKROMCALLS_RUNNER", "").empty();
  const IdentityCase cases[] = {
      {"a second hard link", false,
       [](const fs::path& file) {
         fs::create_hard_link(file, file.parent_path() / "mine.h");
         return true;
       }},
      {"an extended attribute", true,
       [](const fs::path& file) {
         return setxattr(file.c_str(), "user.origin", "ROM 2.09", 8, 0) == 0;
       }},
      {"an access list", true,
       [](const fs::path& file) {
         const std::string command =
             "setfacl -m u:65534:r " + file.string() + " 2>/dev/null";
         return fs::exists("/usr/bin/setfacl") &&
                std::system(command.c_str()) == 0;
       }},
  };
  const std::string expected = expected_include("keep_notes_expected.h");
  for (const IdentityCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    if (row.linux_only && launched) {
      std::printf("skipped under the launcher: %s\n", row.behaviour);
      continue;
    }
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    write_bytes(at("exec.inc"), keep_notes_list());
    write_bytes(at("romcalls.h"), expected_include("keep_notes_old.h"));
    if (!row.make(at("romcalls.h"))) {
      std::printf("not tried, this system cannot: %s\n", row.behaviour);
      continue;
    }
    struct stat before;
    ASSERT_EQ(stat(at("romcalls.h").c_str(), &before), 0);
    const std::string origin = attribute_of(at("romcalls.h"), "user.origin");
    const std::string access =
        attribute_of(at("romcalls.h"), "system.posix_acl_access");
    const ToolRun result = run({"--keep-notes"});
    EXPECT_EQ(result.out,
              said(said(kProcessing) + kKeptOneAndOne + kKeepNotesChanges));
    EXPECT_EQ(read_bytes(at("romcalls.h")), expected);
    struct stat after;
    ASSERT_EQ(stat(at("romcalls.h").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (fs::exists(at("mine.h"))) {
      EXPECT_EQ(read_bytes(at("mine.h")), expected);
    }
    if (!launched) {
      EXPECT_EQ(attribute_of(at("romcalls.h"), "user.origin"), origin);
      EXPECT_EQ(attribute_of(at("romcalls.h"), "system.posix_acl_access"),
                access);
    }
    EXPECT_EQ(copy_left_in(names()), "");
  }
}

// Why the program cannot be run as other users here, or null.

// A list of `entries` entries, each with notes in its block of the include
// file made from it: a file of real size, read in many blocks.
std::string large_list(int entries) {
  std::string list = "JUMP_TABLE_SIZE = 100000\r\n";
  for (int entry = 0; entry < entries; ++entry) {
    list += "ENTRY_" + std::to_string(entry) + " = " +
            std::to_string(4 * entry) + "\r\n";
  }
  return list;
}

TEST_F(EndToEnd, KeepNotesCopiesTheBytesThatWereTheSameFromTheOldFilesStart) {
  // The new version is the old file's up to a point deep in it, long after
  // the first block was compared and while the old file is still being
  // read; the bytes up to there are copied into the new file from the old
  // one, by the kernel or, where it refuses (as between two file systems),
  // through memory. And a new version that is the old file but for its
  // end, copied through memory, ends where it ends.
  if (const char* why = why_faults_cannot_be_made()) GTEST_SKIP() << why;
  const std::string list = large_list(3000);
  std::string plain;
  mkromcalls::convert_in_memory(list, plain);
  std::string old;
  for (std::size_t at = 0; at < plain.size();) {
    const std::size_t use = plain.find("; Use : \r\n", at);
    if (use == std::string::npos) {
      old += plain.substr(at);
      break;
    }
    old += plain.substr(at, use - at) + "; Use : used by the tests\r\n";
    at = use + std::string("; Use : \r\n").size();
  }
  const struct {
    const char* behaviour;
    std::string list;
  } lists[] = {
      {"an entry in the middle moved, while the old file's reader stands "
       "past it",
       [&list] {
         std::string moved = list;
         const std::string entry = "ENTRY_1500 = 6000\r\n";
         return moved.replace(moved.find(entry), entry.size(),
                              "ENTRY_1500 = 40000\r\n");
       }()},
      {"the last entry moved",
       list.substr(0, list.rfind("ENTRY_2999")) + "ENTRY_2999 = 40000\r\n"},
      {"the last entry gone, its notes kept at the end",
       list.substr(0, list.rfind("ENTRY_2999"))},
  };
  for (const auto& row : lists) {
    for (const char* fault :
         {static_cast<const char*>(nullptr), "copy-file-range-exdev"}) {
      SCOPED_TRACE(std::string(row.behaviour) +
                   (fault ? ", through memory" : ""));
      write_bytes(at("exec.inc"), row.list);
      write_bytes(at("romcalls.h"), old);
      std::string changes;
      const std::string expected = kept_conversion(old, row.list, changes);
      ASSERT_NE(expected, old);
      ChildSetup setup;
      setup.fault = fault;
      const ToolRun result = run_with(setup, {"--keep-notes"});
      EXPECT_EQ(result.status, 0);
      EXPECT_TRUE(read_bytes(at("romcalls.h")) == expected);
      EXPECT_EQ(names(), kListAndInclude);
    }
  }
  // Shorter by its last block alone: the new version is the old file's
  // first bytes, and not one byte more survives.
  std::string fewer = list.substr(0, list.rfind("ENTRY_2999"));
  std::string shorter;
  mkromcalls::convert_in_memory(fewer, shorter);
  ASSERT_EQ(plain.substr(0, shorter.size()), shorter);
  for (const char* fault :
       {static_cast<const char*>(nullptr), "copy-file-range-exdev"}) {
    SCOPED_TRACE(fault ? "a strict prefix, through memory" : "a strict prefix");
    write_bytes(at("exec.inc"), fewer);
    write_bytes(at("romcalls.h"), plain);
    ChildSetup setup;
    setup.fault = fault;
    EXPECT_EQ(run_with(setup, {"--keep-notes"}).status, 0);
    EXPECT_TRUE(read_bytes(at("romcalls.h")) == shorter);
  }
}

TEST_F(EndToEnd, CheckThatSeesAChangeAfterItsLastReadCannotTell) {
  if (const char* why = why_faults_cannot_be_made()) GTEST_SKIP() << why;
  const std::string list = large_list(3000);
  std::string plain;
  mkromcalls::convert_in_memory(list, plain);
  write_bytes(at("exec.inc"), list);
  write_bytes(at("romcalls.h"), plain);
  ChildSetup setup;
  setup.fault = "change-include-at-end";
  const ToolRun result = run_with(setup, {"--check"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(
      result.out,
      said("\r\nERROR : romcalls.h changed during the run. Run mkromcalls "
           "--check again.\r\n\r\n"));
}

// The message about a copy left beside romcalls.h, with the path the
// program gave it: relative here, whole on Windows. "" when `out` does not
// say so of `copy`.
std::string copy_left_message(const std::string& out, const std::string& copy) {
  const std::string start = said("\r\nERROR : ");
  const std::string end = said(
      " holds a complete new romcalls.h from a run that did not finish "
      "writing romcalls.h. Compare the two, keep what is right, and remove "
      "the copy.\r\n\r\n");
  const std::size_t named = out.find(end);
  if (out.rfind(start, 0) != 0 || named == std::string::npos) return "";
  const std::string path = out.substr(start.size(), named - start.size());
  if (path.size() < copy.size() ||
      path.compare(path.size() - copy.size(), copy.size(), copy) != 0) {
    return "";
  }
  return start + path + end;
}

TEST_F(EndToEnd, ACopyLeftStopsTheRunAndACheckLeavesItBe) {
  const std::string old = expected_include("keep_notes_old.h");
  write_bytes(at("exec.inc"), keep_notes_list());
  write_bytes(at("romcalls.h"), old);
  const std::string copy = "romcalls.h.mkromcalls-saved-abcdef";
  write_bytes(at(copy.c_str()), "a complete new version\r\n");
  // Left by a run that did not finish: a check cannot tell, and says
  // nothing of what it never touches.
  ToolRun result = run({"--check"});
  EXPECT_EQ(result.status, 2);
  const std::string copy_left = copy_left_message(result.out, copy);
  EXPECT_NE(copy_left, "") << result.out;
  EXPECT_EQ(result.out, said(copy_left));
  result = run({"--keep-notes"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, said(copy_left + kLeftAsItWas));
  EXPECT_EQ(read_bytes(at("romcalls.h")), old);
}

TEST_F(EndToEnd, ACopyBeingWrittenStopsTheRunWithItsStatus) {
  // A live run holds its copy locked while it writes romcalls.h in place.
  if (!environment_or("MKROMCALLS_RUNNER", "").empty()) {
    GTEST_SKIP() << "a lock taken here is not seen by a launched program";
  }
  const std::string old = expected_include("keep_notes_old.h");
  write_bytes(at("exec.inc"), keep_notes_list());
  write_bytes(at("romcalls.h"), old);
  const std::string copy = "romcalls.h.mkromcalls-saved-abcdef";
  write_bytes(at(copy.c_str()), "a complete new version\r\n");
  const int held = open(at(copy.c_str()).c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  ToolRun result = run({"--keep-notes"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, said(kChanged));
  result = run({"--check"});
  EXPECT_EQ(result.status, 2);
  close(held);
  EXPECT_EQ(read_bytes(at("romcalls.h")), old);
}

}  // namespace
}  // namespace end_to_end

// What the end-to-end tests share: the messages the program prints, the
// fixtures, and a fixture that runs the real program in a fresh folder and
// gives back its standard output, standard error and exit status.
//
// MKROMCALLS_BINARY in the environment names another program to test, and
// MKROMCALLS_RUNNER a command to start it with (an emulator, say).
#ifndef MKROMCALLS_TESTS_END_TO_END_H_
#define MKROMCALLS_TESTS_END_TO_END_H_

#include <sys/types.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "test_folders.h"

namespace end_to_end {

namespace fs = std::filesystem;

/// `text`, written with CR LF line ends, as every run but the plain one
/// prints it: each line ending as the tested program's platform's text
/// does (see program_line_end).
std::string said(const std::string& text);
/// `text` as the run of `arguments` prints it: with CR LF line ends for the
/// plain run (no option but -q and -C), as `said` gives it for every other.
std::string said_by(const std::vector<std::string>& arguments,
                    const std::string& text);

// What the program prints; the plain run's messages, and those of every
// run, with CR LF line ends, as the plain run prints them.
inline const std::string kProcessing = "\r\nProcessing...\r\n\r\n";
inline const std::string kCannotOpenInput =
    "\r\nERROR : Could not open exec.inc.\r\n\r\n";
inline const std::string kCannotOpenOutput =
    "ERROR : Could not open output file romcalls.h for writing.\r\n\r\n";
inline const std::string kNoKey =
    "\r\nERROR : No JUMP_TABLE_SIZE record in exec.inc.\r\n\r\n";
inline const std::string kNoSizeValue =
    "\r\nERROR : JUMP_TABLE_SIZE has no value in exec.inc.\r\n\r\n";
inline const std::string kCannotWrite =
    "\r\nERROR : Could not write romcalls.h.\r\n\r\n";
inline const std::string kCannotRead =
    "\r\nERROR : Could not read exec.inc.\r\n\r\n";
inline const std::string kOutOfMemory =
    "\r\nERROR : Not enough memory to convert exec.inc.\r\n\r\n";
inline const std::string kForeignInclude = said(
    "\r\nERROR : romcalls.h was not written by mkromcalls; --keep-notes "
    "leaves it alone.\r\n\r\n");
inline const std::string kLeftAsItWas =
    said("romcalls.h was left as it was.\r\n\r\n");
inline const std::string kNotCreated =
    said("romcalls.h was not created.\r\n\r\n");
inline const std::string kKeptNone = said(
    "Kept the notes of 0 entries; 0 sets of notes of entries no longer in "
    "exec.inc at the end of romcalls.h.\r\n\r\n");
inline const std::string kKeptOneAndOne = said(
    "Kept the notes of 1 entry; 1 set of notes of entries no longer in "
    "exec.inc at the end of romcalls.h.\r\n\r\n");
inline const std::string kUpToDate =
    said("romcalls.h was up to date already: nothing was written.\r\n\r\n");
inline const std::string kCheckUpToDate =
    said("romcalls.h is up to date with exec.inc.\r\n\r\n");
// The keep_notes fixtures' new file is up to date, but holds a line of a
// person's that uses a gone entry: it does not assemble, and the check
// fails.
inline const std::string kCheckUpToDateButBroken = said(
    "romcalls.h is up to date with exec.inc, but does not assemble, as "
    "the lines below say.\r\n\r\n");
inline const std::string kNothingChanged =
    said("No entry is gone, moved or new.\r\n\r\n");
// The runs that keep notes and check say, with the line ends of every run
// but the plain one.
// What the new list of the keep_notes fixtures changed.
inline const std::string kWhatGoneAndMovedMean =
    "Programs that use a gone entry no longer assemble; programs built "
    "before call the wrong routine for a moved entry until they are built "
    "again.\r\n";
// The keep_notes fixtures hold a line of a person's that uses BETA, which
// their new list no longer has.
inline const std::string kBetaUsed =
    "Gone entry BETA is used on a line of yours, so romcalls.h does not "
    "assemble until it is changed: MY_CLEAR\tequ\tdoorsos::BETA\r\n";
inline const std::string kBetaWouldBeUsed =
    "Gone entry BETA is used on a line of yours, so romcalls.h would not "
    "assemble until it is changed: MY_CLEAR\tequ\tdoorsos::BETA\r\n";
inline const std::string kKeepNotesChanges = said(
    "Gone: BETA (was _ROM_CALL_0); its notes are kept at the end of "
    "romcalls.h.\r\n"
    "Moved: ALPHA from _ROM_CALL_2AF to _ROM_CALL_3E8.\r\n" +
    kWhatGoneAndMovedMean + "New: 1 entry: DELTA.\r\n" + kBetaUsed +
    "JUMP_TABLE_SIZE is now 2000 (was 1500).\r\n\r\n");
// The same, as --check tells what --keep-notes would do.
inline const std::string kCheckChanges = said(
    "Gone: BETA (was _ROM_CALL_0); its notes would be kept at the end of "
    "romcalls.h.\r\n"
    "Moved: ALPHA from _ROM_CALL_2AF to _ROM_CALL_3E8.\r\n"
    "Programs that use a gone entry would no longer assemble; programs "
    "built before call the wrong routine for a moved entry until they are "
    "built again.\r\n"
    "New: 1 entry: DELTA.\r\n" +
    kBetaWouldBeUsed + "JUMP_TABLE_SIZE would be 2000 (is 1500).\r\n\r\n");
// What a run over the keep_notes fixtures' new file says of the same list.
inline const std::string kNothingChangedBetaUsed =
    said("No entry is gone, moved or new.\r\n" + kBetaUsed + "\r\n");
inline const std::string kNothingChangedBetaWouldBeUsed =
    said("No entry is gone, moved or new.\r\n" + kBetaWouldBeUsed + "\r\n");
/// What the plain run says of the copy `copy` it kept of notes.
inline std::string notes_copied(const std::string& copy) {
  return "romcalls.h held notes, and is written anew from exec.inc: the "
         "whole file as it was is kept in " +
         copy + ". To get the notes back, put " + copy +
         " back as romcalls.h and run mkromcalls --keep-notes.\r\n\r\n";
}
inline const std::string kNotesCopied = notes_copied("romcalls.h~");
inline const std::string kNotesNotCopied =
    "\r\nERROR : romcalls.h holds notes, and no copy of it could be made "
    "beside it, so it was left as it was. mkromcalls --keep-notes keeps "
    "notes.\r\n\r\n";
inline const std::string kSameFile =
    "\r\nERROR : romcalls.h and exec.inc are the same file.\r\n\r\n";

// What the runs that read the sample list (examples/exec.inc) say of its
// records past its jump table, after what the new list changed.
inline const std::string kSampleListRecords = said(
    "exec.inc, line 309: TimerResetMem = 1204 gives no entry: its offset is "
    "past the jump table, whose last offset is 1200.\r\n"
    "exec.inc, line 310: ClipListError = 1208 gives no entry: its offset is "
    "past the jump table, whose last offset is 1200.\r\n"
    "exec.inc, line 311: PixelPowerLockList = 1212 gives no entry: its offset "
    "is past the jump table, whose last offset is 1200.\r\n"
    "exec.inc, line 312: ClockResetMatrixFind = 1216 gives no entry: its "
    "offset is past the jump table, whose last offset is 1200.\r\n"
    "exec.inc, line 313: BoxHeapUnlockOff = 1220 gives no entry: its offset "
    "is past the jump table, whose last offset is 1200.\r\n"
    "exec.inc, line 314: HeapPushNext = 1224 gives no entry: its offset is "
    "past the jump table, whose last offset is 1200.\r\n"
    "exec.inc, line 315: CatFlushPopList = 1228 gives no entry: its offset is "
    "past the jump table, whose last offset is 1200.\r\n"
    "exec.inc, line 316: LinkBoxStr = 1232 gives no entry: its offset is past "
    "the jump table, whose last offset is 1200.\r\n"
    "exec.inc, line 317: LineLen = 1236 gives no entry: its offset is past "
    "the jump table, whose last offset is 1200.\r\n"
    "exec.inc, line 318: ParseLineSub = 1240 gives no entry: its offset is "
    "past the jump table, whose last offset is 1200.\r\n"
    "And 9 more records of exec.inc give no entry, or not the one they look "
    "like.\r\n\r\n");

// A work folder after a run that left nothing behind.
inline const std::vector<std::string> kListAndInclude = {"exec.inc",
                                                         "romcalls.h"};

using mkromcalls::testing_support::read_bytes;
using mkromcalls::testing_support::write_bytes;

/// The environment's value of `name`, or `fallback` when it is unset or
/// empty.
std::string environment_or(const char* name, const char* fallback);
/// The line end of the platform the program under test was built for, as
/// --help and --version end their lines: CR LF for a Windows program.
std::string program_line_end();
/// An expected include file from data/, with the credit line this build was
/// configured with.
std::string expected_include(const char* fixture);
/// The list of the keep_notes fixtures.
std::string keep_notes_list();

/// Why a file-size limit cannot be tried on the program here, or null.
const char* why_file_size_limits_cannot_be_tried();
/// Why faults cannot be made in the program here, or null.
const char* why_faults_cannot_be_made();
/// Why the program cannot be run as another user here, or null.
const char* why_other_users_cannot_be_tried();
/// A launcher that runs the program as user `user` with primary group
/// `group` and, if given, one supplementary group.
std::vector<std::string> as_user(int user, int group, int member_of = -1);
/// The user and group who own nothing.
inline constexpr int kNobody = 65534;

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Where the program's standard output goes.
enum class Output {
  kFile,        // a file, read back as ToolRun::out
  kPipe,        // a pipe, read back as ToolRun::out (for small outputs)
  kBrokenPipe,  // a pipe whose read end was closed before the start
  kClosed,      // no descriptor 1 at all
  kFull,        // /dev/full: every write fails
};

// How the child is started besides its arguments.
struct ChildSetup {
  std::vector<std::string> launcher;  // a command that starts the program
  Output output = Output::kFile;
  bool input_closed = false;    // no descriptor 0 either
  long file_size_limit = -1;    // RLIMIT_FSIZE in bytes, or none
  const char* fault = nullptr;  // a fault of the fault library's, or none
  fs::path folder;              // where it runs; the test's folder if empty
};

/// Each test in a folder of its own under the system's temporary folder,
/// `folder_`, made before it and removed after it with all it holds.
class EndToEnd : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  fs::path at(const char* name) const { return folder_ / name; }

  // The names in the work folder, sorted: a stray temporary file shows.
  std::vector<std::string> names() const { return names_in(folder_); }
  // The names in `folder`, sorted.
  static std::vector<std::string> names_in(const fs::path& folder);

  // Runs `--keep-notes` in the folder with exec.inc a FIFO that is given
  // all of `list` but its last line, and that line only once `meanwhile`
  // has returned true. By then the run has opened the list, read the old
  // romcalls.h, converted what it was given, made its temporary file in
  // `temporary_folder` (the folder of the file it replaces; the test's
  // folder if empty), which it makes once the new file is seen to differ
  // from the old, and waits for the rest. So what it was given must fill
  // more than a block of the new file, and differ from the old one there
  // (see held_list). A `meanwhile` that returns false (it killed the run,
  // say) has no more written. The run starts with `ignored_signal`, if any,
  // ignored, as under nohup. `meanwhile` is given the process started,
  // which is the launcher's where there is one.
  ToolRun run_held(const std::string& list,
                   const std::function<bool(pid_t)>& meanwhile,
                   const fs::path& temporary_folder = {},
                   int ignored_signal = 0) const;

  // Runs the program in the folder, with the given arguments, started by
  // `launcher` when one is given.
  ToolRun run(const std::vector<std::string>& arguments = {},
              const std::vector<std::string>& launcher = {}) const {
    ChildSetup setup;
    setup.launcher = launcher;
    return run_with(setup, arguments);
  }

  // The same, started as `setup` says.
  ToolRun run_with(const ChildSetup& setup,
                   const std::vector<std::string>& arguments = {}) const;

  // A run started and not yet waited for, its output going to files of
  // its own.
  struct StartedRun {
    pid_t pid = -1;
    fs::path out;
    fs::path err;
  };
  // Starts the program in `folder` (the test's folder if empty) with the
  // given arguments; `tag` names its output files. Where `gate` is a
  // pipe's two ends, the program starts only once the pipe's write end is
  // closed, so that runs started so start together.
  StartedRun start(const std::vector<std::string>& arguments,
                   const std::string& tag, const fs::path& folder = {},
                   const int* gate = nullptr) const;
  // Waits for a started run to end.
  static ToolRun finish(const StartedRun& started);
  // Runs a program for each of the argument lists, all started at once in
  // the test's folder, and waits for them all.
  std::vector<ToolRun> run_together(
      const std::vector<std::vector<std::string>>& each) const;

  fs::path root_;
  fs::path folder_;
};

}  // namespace end_to_end

#endif  // MKROMCALLS_TESTS_END_TO_END_H_

// The plain run, end to end: the real program in a fresh folder, its
// romcalls.h, its messages and its exit status byte for byte, on lists
// ordinary and hostile, and on every way its files can fail it.

#include "end_to_end.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "assembler_view.h"
#include "end_to_end_config.h"
#include "include_parser.h"
#include "old_files.h"
#include "runs/conversion.h"

namespace end_to_end {
namespace {

using namespace std::string_literals;

struct ConversionCase {
  const char* list;     // in data/, or the sample list when null
  const char* include;  // the expected romcalls.h, in data/
};

TEST_F(EndToEnd, ConvertsListsByteForByte) {
  const ConversionCase cases[] = {
      {"worked_example.inc", "worked_example.h"},
      {"selection.inc", "selection.h"},
      {nullptr, "sample.h"},
  };
  for (const ConversionCase& row : cases) {
    SCOPED_TRACE(row.include);
    const fs::path list = row.list != nullptr
                              ? fs::path(MKROMCALLS_TEST_DATA) / row.list
                              : fs::path(MKROMCALLS_SAMPLE_LIST);
    fs::copy_file(list, at("exec.inc"), fs::copy_options::overwrite_existing);
    const ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kProcessing);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_bytes(at("romcalls.h")), expected_include(row.include));
  }
}

TEST_F(EndToEnd, WordsAreIgnored) {
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc",
                at("exec.inc"));
  const ToolRun result = run({"exec.inc", "other.h", "-", "help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kProcessing);
  EXPECT_EQ(read_bytes(at("romcalls.h")), expected_include("worked_example.h"));
  EXPECT_FALSE(fs::exists(at("other.h")));
}

struct OptionCase {
  const char* behaviour;
  std::vector<std::string> arguments;
  std::string out;  // the whole of standard output; empty: see `out_start`
  std::string out_start;
  int status = 0;
};

// True when every line of `text` ends in `line_end`, and nothing else
// does: no LF without it, no CR but in it.
bool lines_end_in(const std::string& text, const std::string& line_end) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r' &&
        (line_end != "\r\n" || at + 1 == text.size() || text[at + 1] != '\n')) {
      return false;
    }
    if (text[at] == '\n' && line_end == "\r\n" &&
        (at == 0 || text[at - 1] != '\r')) {
      return false;
    }
  }
  return true;
}

TEST_F(EndToEnd, ThePlainRunPrintsCrLfAndEveryOtherRunThePlatformsLineEnds) {
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc",
                at("exec.inc"));
  const struct {
    std::vector<std::string> arguments;
    bool plain;
  } rows[] = {
      {{}, true},
      {{"--keep-notes", "-C", "."}, false},
      {{"--keep-notes"}, false},
      {{"--check"}, false},
      {{"--diff"}, false},
      {{"--stats"}, false},
      {{"--show", "doorsos::ALPHA"}, false},
      {{"--show", "tios::"}, false},
      {{"--show", "ALPHX"}, false},
      {{"--help"}, false},
      {{"--version"}, false},
      {{"--hlep"}, false},
      {{"--check", "-C", "nowhere"}, false},
      {{"-C", "nowhere"}, true},
  };
  for (const auto& row : rows) {
    std::string name;
    for (const std::string& argument : row.arguments) name += argument + " ";
    SCOPED_TRACE(name);
    // A file with something to change, so that each run has its say.
    write_bytes(at("romcalls.h"),
                expected_include("worked_example.h") + "; a line of mine\r\n");
    const ToolRun result = run(row.arguments);
    // The diff's lines of the file keep their own line ends.
    const std::string said_part = result.out.substr(0, result.out.find("---"));
    ASSERT_FALSE(said_part.empty());
    EXPECT_TRUE(
        lines_end_in(said_part, row.plain ? "\r\n" : program_line_end()))
        << said_part;
  }
}

TEST_F(EndToEnd, OptionsAnswerWithoutTouchingAFile) {
  // Text for the platform's own tools, as shell tools on it read it.
  const std::string end = program_line_end();
  const std::string version = "mkromcalls " MKROMCALLS_PROJECT_VERSION + end +
                              MKROMCALLS_BUILT_CREDIT + end;
  const std::string usage = "Usage: mkromcalls [OPTION]..." + end;
  const OptionCase cases[] = {
      {"version", {"--version"}, version, ""},
      {"version after a word", {"exec.inc", "--version"}, version, ""},
      {"help", {"--help"}, "", usage},
      {"short help", {"-h"}, "", usage},
      {"first of help and version decides", {"--version", "-h"}, version, ""},
      {"unknown option",
       {"-o", "other.h"},
       "\r\nERROR : Unknown option -o. Run mkromcalls --help for the "
       "options.\r\n\r\n",
       "",
       2},
      {"mistyped option after help",
       {"--help", "--keep-note"},
       "\r\nERROR : Unknown option --keep-note. Run mkromcalls --help for the "
       "options.\r\n\r\n",
       "",
       2},
      {"unknown option with a line end in it",
       {"-a\nb"},
       "\r\nERROR : Unknown option -a\r\nb. Run mkromcalls --help for the "
       "options.\r\n\r\n",
       "",
       2},
      {"unknown option after --keep-notes",
       {"--keep-notes", "--hlep"},
       "\r\nERROR : Unknown option --hlep. Run mkromcalls --help for the "
       "options.\r\n\r\n",
       "",
       2},
      {"help before --keep-notes", {"-h", "--keep-notes"}, "", usage},
      {"help after --keep-notes", {"--keep-notes", "--help"}, "", usage},
      {"version before --keep-notes",
       {"--version", "--keep-notes"},
       version,
       ""},
      {"version after --keep-notes",
       {"--keep-notes", "--version"},
       version,
       ""},
      {"a path given to --keep-notes",
       {"--keep-notes", "../newrom/exec.inc"},
       "\r\nERROR : Unexpected argument ../newrom/exec.inc: mkromcalls takes "
       "no file names. It reads exec.inc and writes romcalls.h in the "
       "current folder; mkromcalls -C FOLDER works in FOLDER.\r\n\r\n",
       "",
       2},
      {"a word given to --check",
       {"romcalls.h", "--check"},
       "\r\nERROR : Unexpected argument romcalls.h: mkromcalls takes no file "
       "names. It reads exec.inc and writes romcalls.h in the current folder; "
       "mkromcalls -C FOLDER works in FOLDER.\r\n\r\n",
       "",
       2},
      {"-C without its folder",
       {"--keep-notes", "-C"},
       "\r\nERROR : -C needs a value after it. Run mkromcalls --help for the "
       "options.\r\n\r\n",
       "",
       2},
      {"--renamed without a name on one side",
       {"--keep-notes", "--renamed", "Entry_5="},
       "\r\nERROR : --renamed needs two names, OLD=NEW, not Entry_5=. Run "
       "mkromcalls --help for the options.\r\n\r\n",
       "",
       2},
      {"one name in two renames",
       {"--check", "--renamed=A=B", "--renamed", "B=C"},
       "\r\nERROR : B is named by more than one --renamed. Run mkromcalls "
       "--help for the options.\r\n\r\n",
       "",
       2},
      {"--renamed given to the plain run",
       {"--renamed", "A=B"},
       "\r\nERROR : --renamed does not go with this run: --renamed and "
       "--notes-from go with --keep-notes, --check or --diff, and --stats, "
       "--show, --reference and --language-server with none of the others. "
       "Run mkromcalls --help for the options.\r\n\r\n",
       "",
       2},
      {"--show beside --keep-notes",
       {"--keep-notes", "--show", "Alpha"},
       "\r\nERROR : --keep-notes does not go with this run: --renamed and "
       "--notes-from go with --keep-notes, --check or --diff, and --stats, "
       "--show, --reference and --language-server with none of the others. "
       "Run mkromcalls --help for the options.\r\n\r\n",
       "",
       2},
      {"--reference to a file of another ending",
       {"--reference", "reference.txt"},
       "\r\nERROR : --reference reference.txt: the page's name must end in "
       ".html (or .htm), for a page to browse, or in .md, for a repository's "
       "forge. Run mkromcalls --help for the options.\r\n\r\n",
       "",
       2},
      {"--reference beside --show",
       {"--reference=reference.html", "--show", "Alpha"},
       "\r\nERROR : --show does not go with this run: --renamed and "
       "--notes-from go with --keep-notes, --check or --diff, and --stats, "
       "--show, --reference and --language-server with none of the others. "
       "Run mkromcalls --help for the options.\r\n\r\n",
       "",
       2},
      {"--notes-from twice",
       {"--check", "--notes-from", "a.h", "--notes-from=b.h"},
       "\r\nERROR : --notes-from may be given only once. Run mkromcalls "
       "--help for the options.\r\n\r\n",
       "",
       2},
      {"--show without its name",
       {"--show"},
       "\r\nERROR : --show needs a value after it. Run mkromcalls --help for "
       "the options.\r\n\r\n",
       "",
       2},
      {"-C into a folder that is not there",
       {"-C", "no such folder"},
       "\r\nERROR : Could not enter the folder no such folder given with "
       "-C.\r\n\r\n",
       "",
       2},
      {"-C into a folder that is not there, then the check",
       {"--directory=nowhere", "--check"},
       "\r\nERROR : Could not enter the folder nowhere given with "
       "-C.\r\n\r\n",
       "",
       2},
  };
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc",
                at("exec.inc"));
  for (const bool include_exists : {false, true}) {
    for (const OptionCase& row : cases) {
      SCOPED_TRACE(std::string(row.behaviour) +
                   (include_exists ? ", romcalls.h there" : ""));
      fs::remove(at("romcalls.h"));
      if (include_exists) write_bytes(at("romcalls.h"), "keep me\n");
      const ToolRun result = run(row.arguments);
      EXPECT_EQ(result.status, row.status);
      EXPECT_EQ(result.err, "");
      if (row.out.empty()) {
        EXPECT_EQ(result.out.rfind(row.out_start, 0), 0u) << result.out;
        EXPECT_NE(result.out.find("man mkromcalls" + end), std::string::npos);
      } else {
        EXPECT_EQ(result.out, said_by(row.arguments, row.out));
      }
      if (include_exists) {
        EXPECT_EQ(read_bytes(at("romcalls.h")), "keep me\n");
        EXPECT_EQ(names(), kListAndInclude);
      } else {
        EXPECT_FALSE(fs::exists(at("romcalls.h")));
        EXPECT_EQ(names(), std::vector<std::string>{"exec.inc"});
      }
    }
  }
}

// -C and --directory run the tool in another folder, each entered from the
// one before, as make and git do; the current folder is not touched.
TEST_F(EndToEnd, DirectoryOptionRunsTheToolInAnotherFolder) {
  fs::create_directories(at("project") / "rom");
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc",
                at("project") / "rom" / "exec.inc");
  ToolRun result = run({"-C", "project", "--directory=rom"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kProcessing);
  EXPECT_EQ(read_bytes(at("project") / "rom" / "romcalls.h"),
            expected_include("worked_example.h"));
  EXPECT_EQ(names(), std::vector<std::string>{"project"});

  result = run({"--keep-notes", "-Cproject/rom"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            said(said(kProcessing) + kKeptNone + kUpToDate + kNothingChanged));
  result = run({"--check", "-C", "project/rom"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(names_in(at("project") / "rom"), kListAndInclude);
  EXPECT_EQ(names(), std::vector<std::string>{"project"});

  // An empty folder is passed over, as make passes over -C '' (a variable
  // left empty, say), however it is given.
  result = run({"-C", "", "-C", "project", "--directory=", "-C", "rom"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kProcessing);
  EXPECT_EQ(read_bytes(at("project") / "rom" / "romcalls.h"),
            expected_include("worked_example.h"));
  EXPECT_EQ(names(), std::vector<std::string>{"project"});
}

TEST_F(EndToEnd, OlderLongerIncludeFileLeavesNothingBehind) {
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc",
                at("exec.inc"));
  write_bytes(at("romcalls.h"), std::string(200000, 'o'));
  const ToolRun result = run();
  EXPECT_EQ(result.out, kProcessing);
  EXPECT_EQ(read_bytes(at("romcalls.h")), expected_include("worked_example.h"));
}

TEST_F(EndToEnd, PlainRunOverNotesKeepsACopyOfTheFileFirst) {
  const std::string notes = expected_include("keep_notes_old.h");
  write_bytes(at("exec.inc"), keep_notes_list());
  std::string plain;
  mkromcalls::convert_in_memory(keep_notes_list(), plain);
  const std::vector<std::string> with_copy = {"exec.inc", "romcalls.h",
                                              "romcalls.h~"};

  // The copy is the file as it was, byte for byte, and the run converts
  // exactly as ever, and says where the copy is.
  write_bytes(at("romcalls.h"), notes);
  ToolRun result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kProcessing + kNotesCopied);
  EXPECT_TRUE(read_bytes(at("romcalls.h")) == plain);
  EXPECT_TRUE(read_bytes(at("romcalls.h~")) == notes);
  EXPECT_EQ(names(), with_copy);

  // Now without notes: converted as ever, and the copy stays as it is.
  result = run();
  EXPECT_EQ(result.out, kProcessing);
  EXPECT_TRUE(read_bytes(at("romcalls.h~")) == notes);
  EXPECT_EQ(names(), with_copy);

  // A list without its key empties romcalls.h as ever: the copy is made
  // first, and said after what went wrong.
  write_bytes(at("romcalls.h"), notes);
  write_bytes(at("exec.inc"), "ALPHA = 4\n");
  result = run();
  EXPECT_EQ(result.out, kNoKey + notes_copied("romcalls.h.~1~"));
  EXPECT_EQ(read_bytes(at("romcalls.h")), "");
  EXPECT_TRUE(read_bytes(at("romcalls.h.~1~")) == notes);
}

TEST_F(EndToEnd, PlainRunNeverReplacesAnEarlierCopy) {
  // Many notes are kept in the first copy; one quick note later, the plain
  // command typed by habit makes a second copy, and the first stays.
  const std::string notes = expected_include("keep_notes_old.h");
  write_bytes(at("exec.inc"), keep_notes_list());
  write_bytes(at("romcalls.h"), notes);
  EXPECT_EQ(run().out, kProcessing + kNotesCopied);
  const std::string quick = read_bytes(at("romcalls.h")) + "; one note\r\n";
  write_bytes(at("romcalls.h"), quick);
  ToolRun result = run();
  EXPECT_EQ(result.out, kProcessing + notes_copied("romcalls.h.~1~"));
  EXPECT_TRUE(read_bytes(at("romcalls.h~")) == notes);
  EXPECT_TRUE(read_bytes(at("romcalls.h.~1~")) == quick);

  // Names taken by anything are passed over, and stay as they are: the
  // next copy is one past the highest number there.
  fs::create_directory(at("romcalls.h.~2~"));
  write_bytes(at("romcalls.h.~5~"), "a person's\r\n");
  write_bytes(at("romcalls.h"), notes);
  result = run();
  EXPECT_EQ(result.out, kProcessing + notes_copied("romcalls.h.~6~"));
  EXPECT_TRUE(read_bytes(at("romcalls.h.~6~")) == notes);
  EXPECT_EQ(read_bytes(at("romcalls.h.~5~")), "a person's\r\n");
  EXPECT_TRUE(fs::is_directory(at("romcalls.h.~2~")));
  EXPECT_EQ(names(),
            (std::vector<std::string>{
                "exec.inc", "romcalls.h", "romcalls.h.~1~", "romcalls.h.~2~",
                "romcalls.h.~5~", "romcalls.h.~6~", "romcalls.h~"}));
}

TEST_F(EndToEnd, PlainRunOverAFileWithoutNotesWritesNoCopy) {
  write_bytes(at("exec.inc"), keep_notes_list());
  std::string plain;
  mkromcalls::convert_in_memory(keep_notes_list(), plain);
  const std::string old = expected_include("keep_notes_old.h");
  const struct {
    const char* behaviour;
    std::string bytes;
  } cases[] = {
      {"the tool's file, unedited", plain},
      {"the tool's file with an empty line added",
       mkromcalls::testing_support::replaced(plain, "\r\n\r\n",
                                             "\r\n\r\n\r\n")},
      {"the tool's file with LF line ends",
       mkromcalls::testing_support::lf_only(plain)},
      {"someone else's file", "my own include file\r\nX equ 1\r\n"},
      {"an empty file", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.behaviour);
    write_bytes(at("romcalls.h"), row.bytes);
    const ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kProcessing);
    EXPECT_TRUE(read_bytes(at("romcalls.h")) == plain);
    EXPECT_EQ(names(), kListAndInclude);
  }
}

TEST_F(EndToEnd, PlainRunOverItsOwnFileWritesNothingAndMarksItWritten) {
  if (const char* why = why_file_size_limits_cannot_be_tried()) {
    GTEST_SKIP() << why;
  }
  fs::copy_file(MKROMCALLS_SAMPLE_LIST, at("exec.inc"));
  ASSERT_EQ(run().out, kProcessing);
  const std::string own = read_bytes(at("romcalls.h"));
  // Written a day ago, as far as a build can tell.
  const auto day_ago =
      fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(at("romcalls.h"), day_ago);
  // No byte may be written at all: the bytes there are the ones the run
  // would write, and it says it converted as ever.
  ChildSetup setup;
  setup.output = Output::kPipe;
  setup.file_size_limit = 0;
  const ToolRun result = run_with(setup);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kProcessing);
  EXPECT_TRUE(read_bytes(at("romcalls.h")) == own);
  EXPECT_GT(fs::last_write_time(at("romcalls.h")),
            day_ago + std::chrono::hours(23));
  EXPECT_EQ(names(), kListAndInclude);
}

// The times of last access and of change of `path`.
struct FileTimes {
  timespec access;
  timespec change;
};
FileTimes times_of(const fs::path& path) {
  struct stat status = {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return {status.st_atim, status.st_mtim};
}
bool same_time(const timespec& one, const timespec& other) {
  return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
}

TEST_F(EndToEnd, PlainRunOverItsOwnFileSetsOnlyItsTimeOfChange) {
  fs::copy_file(MKROMCALLS_SAMPLE_LIST, at("exec.inc"));
  ASSERT_EQ(run().out, kProcessing);
  // Changed a day ago, last read in an hour: a time of access that no
  // read on a file system mounted relatime moves, as it is later than the
  // times of change and of status change and less than a day old.
  const timespec now = {std::time(nullptr), 0};
  const timespec set[2] = {{now.tv_sec + 3600, 0}, {now.tv_sec - 86400, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, at("romcalls.h").c_str(), set, 0), 0);
  if (!same_time(times_of(at("romcalls.h")).access, set[0]) ||
      (read_bytes(at("romcalls.h")),
       !same_time(times_of(at("romcalls.h")).access, set[0]))) {
    GTEST_SKIP() << "this file system sets the time of access on a read";
  }
  const ToolRun result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kProcessing);
  const FileTimes after = times_of(at("romcalls.h"));
  // Marked written, as a write would mark it, and the time it was last
  // read is the one it had.
  EXPECT_GT(after.change.tv_sec, now.tv_sec - 3600);
  EXPECT_TRUE(same_time(after.access, set[0]))
      << after.access.tv_sec << " against " << set[0].tv_sec;
}

TEST_F(EndToEnd, PlainRunThatCannotKeepACopyLeavesTheNotesAlone) {
  // A runner who may write the file but not its folder.
  if (const char* why = why_other_users_cannot_be_tried()) {
    GTEST_SKIP() << why;
  }
  const std::string notes = expected_include("keep_notes_old.h");
  write_bytes(at("exec.inc"), keep_notes_list());
  write_bytes(at("romcalls.h"), notes);
  ASSERT_EQ(chown(at("romcalls.h").c_str(), kNobody, kNobody), 0);
  fs::permissions(folder_, fs::perms(0755));
  const ToolRun result = run({}, as_user(kNobody, kNobody));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kNotesNotCopied);
  EXPECT_TRUE(read_bytes(at("romcalls.h")) == notes);
  EXPECT_EQ(names(), kListAndInclude);
}

TEST_F(EndToEnd, PlainRunTrustsOnlyACopyMadeWholeAndSynced) {
  if (const char* why = why_faults_cannot_be_made()) GTEST_SKIP() << why;
  fs::copy_file(MKROMCALLS_SAMPLE_LIST, at("exec.inc"));
  // Larger than a read: a failed read is one after the first.
  const std::string plain = expected_include("sample.h");
  ASSERT_GT(plain.size(), std::size_t{64} * 1024);
  const std::string notes = mkromcalls::testing_support::replaced(
      plain, "; Use : \r\n", "; Use : filled in by hand\r\n");
  const struct {
    const char* behaviour;
    const char* fault;
    std::string before;
    std::string out;
    std::vector<std::string> names;  // after the run
  } cases[] = {
      // The look cannot read it all: it takes it for notes. Nor can the
      // copy: there is none, and romcalls.h stays as it was.
      {"reads of romcalls.h that fail", "read-include", plain, kNotesNotCopied,
       kListAndInclude},
      {"reads of a file with notes that fail", "read-include", notes,
       kNotesNotCopied, kListAndInclude},
      // A copy that may not survive a power cut is none to rely on; it
      // stays, as every copy does.
      {"a folder that cannot be synced",
       "fsync-folder",
       notes,
       kNotesNotCopied,
       {"exec.inc", "romcalls.h", "romcalls.h~"}},
      // The copy is made, and said, though romcalls.h then cannot be
      // written.
      {"romcalls.h that may not be written",
       "include-not-writable",
       notes,
       kCannotOpenOutput + kNotesCopied,
       {"exec.inc", "romcalls.h", "romcalls.h~"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.behaviour);
    fs::remove(at("romcalls.h~"));
    write_bytes(at("romcalls.h"), row.before);
    ChildSetup setup;
    setup.fault = row.fault;
    const ToolRun result = run_with(setup);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, row.out);
    EXPECT_TRUE(read_bytes(at("romcalls.h")) == row.before);
    EXPECT_EQ(names(), row.names);
    if (names().size() == 3) {
      EXPECT_TRUE(read_bytes(at("romcalls.h~")) == row.before);
    }
  }
}

TEST_F(EndToEnd, MissingListLeavesIncludeFileAlone) {
  write_bytes(at("romcalls.h"), "keep me\n");
  const ToolRun result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kCannotOpenInput);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(read_bytes(at("romcalls.h")), "keep me\n");
}

TEST_F(EndToEnd, ListThatIsADirectoryCannotBeOpened) {
  fs::create_directory(at("exec.inc"));
  ToolRun result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kCannotOpenInput);
  EXPECT_FALSE(fs::exists(at("romcalls.h")));

  write_bytes(at("romcalls.h"), "keep me\n");
  result = run();
  EXPECT_EQ(result.out, kCannotOpenInput);
  EXPECT_EQ(read_bytes(at("romcalls.h")), "keep me\n");
}

TEST_F(EndToEnd, IncludeFileThatIsADirectoryCannotBeOpened) {
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc",
                at("exec.inc"));
  fs::create_directory(at("romcalls.h"));
  const ToolRun result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kCannotOpenOutput);
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(fs::is_directory(at("romcalls.h")));
}

TEST_F(EndToEnd, FullDiskIsReported) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "selection.inc",
                at("exec.inc"));
  fs::create_symlink("/dev/full", at("romcalls.h"));
  const ToolRun result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kProcessing + kCannotWrite);
  EXPECT_EQ(result.err, "");
}

struct FailingOutputCase {
  const char* behaviour;
  Output output;
  bool input_closed;
};

TEST_F(EndToEnd, MessagesThatCannotBeWrittenChangeNothing) {
  // Each message is dropped and the conversion goes on exactly as if it had
  // been written; no file the run opens ever stands in for the console.
  const FailingOutputCase cases[] = {
      {"reader of the pipe gone", Output::kBrokenPipe, false},
      {"standard output closed", Output::kClosed, false},
      {"standard input and output closed", Output::kClosed, true},
      {"standard output full", Output::kFull, false},
  };
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  const bool launched = !environment_or("MKROMCALLS_RUNNER", "").empty();
  fs::copy_file(MKROMCALLS_SAMPLE_LIST, at("exec.inc"));
  for (const FailingOutputCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    if (row.input_closed && launched) {
      // Wine itself cannot start without descriptors 0 and 1.
      std::printf("skipped under the launcher: %s\n", row.behaviour);
      continue;
    }
    fs::remove(at("romcalls.h"));
    ChildSetup setup;
    setup.output = row.output;
    setup.input_closed = row.input_closed;
    const ToolRun result = run_with(setup);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(read_bytes(at("romcalls.h")) == expected_include("sample.h"));
  }
}

TEST_F(EndToEnd, FileSizeLimitIsReportedLikeAFullDisk) {
  if (const char* why = why_file_size_limits_cannot_be_tried()) {
    GTEST_SKIP() << why;
  }
  // The sample's include file is about 98 KB: a limit of none of it, of
  // 10 KiB (ulimit -f 10), and of all but its last byte.
  fs::copy_file(MKROMCALLS_SAMPLE_LIST, at("exec.inc"));
  const std::string expected = expected_include("sample.h");
  for (const long limit :
       {0L, 10240L, static_cast<long>(expected.size()) - 1}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    write_bytes(at("romcalls.h"), "old content\r\n");
    // The limit holds for every file the child writes: the messages go
    // through a pipe, which it does not hold for.
    ChildSetup setup;
    setup.output = Output::kPipe;
    setup.file_size_limit = limit;
    const ToolRun result = run_with(setup);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kProcessing + kCannotWrite);
    EXPECT_EQ(result.err, "");
    const std::string written = read_bytes(at("romcalls.h"));
    EXPECT_LE(written.size(), static_cast<std::size_t>(limit));
    EXPECT_TRUE(expected.compare(0, written.size(), written) == 0)
        << "not a leading part of the include file";
  }
}

struct SameFileCase {
  const char* behaviour;
  void (*make)(const fs::path& list, const fs::path& include);
};

TEST_F(EndToEnd, ListIsNeverItsOwnOutput) {
  const SameFileCase cases[] = {
      {"romcalls.h a symbolic link to exec.inc",
       [](const fs::path& list, const fs::path& include) {
         fs::copy_file(MKROMCALLS_SAMPLE_LIST, list);
         fs::create_symlink("exec.inc", include);
       }},
      {"romcalls.h a hard link to exec.inc",
       [](const fs::path& list, const fs::path& include) {
         fs::copy_file(MKROMCALLS_SAMPLE_LIST, list);
         fs::create_hard_link(list, include);
       }},
      {"exec.inc a symbolic link to romcalls.h",
       [](const fs::path& list, const fs::path& include) {
         fs::copy_file(MKROMCALLS_SAMPLE_LIST, include);
         fs::create_symlink("romcalls.h", list);
       }},
      {"romcalls.h a link to exec.inc through another folder",
       [](const fs::path& list, const fs::path& include) {
         fs::copy_file(MKROMCALLS_SAMPLE_LIST, list);
         fs::create_directory(list.parent_path() / "sub");
         fs::create_symlink("../exec.inc", list.parent_path() / "sub" / "l");
         fs::create_symlink("sub/l", include);
       }},
  };
  const std::string sample = read_bytes(MKROMCALLS_SAMPLE_LIST);
  for (const SameFileCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    row.make(at("exec.inc"), at("romcalls.h"));
    const ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kSameFile);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(read_bytes(at("exec.inc")) == sample);
  }
}

// A file system mounted for one test, and unmounted after it.
class ScratchMount {
 public:
  explicit ScratchMount(const fs::path& at) : at_(at) {
    fs::create_directories(at_);
    mounted_ = mount("mkromcalls", at_.c_str(), "tmpfs", 0, "size=1m") == 0;
  }
  ~ScratchMount() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;
  bool mounted() const { return mounted_; }

 private:
  fs::path at_;
  bool mounted_ = false;
};

TEST_F(EndToEnd, FilesOnTwoFileSystemsWithOneNumberAreTwoFiles) {
  // Each fresh file system numbers its files from the same start, so the
  // first file of each has the same number: only the device tells them
  // apart.
  if (!environment_or("MKROMCALLS_RUNNER", "").empty() || geteuid() != 0) {
    GTEST_SKIP() << "file systems can be mounted here only by a superuser, "
                    "and not for a launched program";
  }
  const ScratchMount first(root_ / "first");
  const ScratchMount second(root_ / "second");
  if (!first.mounted() || !second.mounted()) {
    GTEST_SKIP() << "no tmpfs can be mounted here";
  }
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc",
                root_ / "first" / "list");
  write_bytes(root_ / "second" / "include", "");
  struct stat list;
  struct stat include;
  ASSERT_EQ(stat((root_ / "first" / "list").c_str(), &list), 0);
  ASSERT_EQ(stat((root_ / "second" / "include").c_str(), &include), 0);
  if (list.st_ino != include.st_ino) {
    GTEST_SKIP() << "the two file systems gave their files other numbers";
  }
  ASSERT_NE(list.st_dev, include.st_dev);
  fs::create_symlink(root_ / "first" / "list", at("exec.inc"));
  fs::create_symlink(root_ / "second" / "include", at("romcalls.h"));
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "--keep-notes" : "plain run");
    const ToolRun result = run(keep ? std::vector<std::string>{"--keep-notes"}
                                    : std::vector<std::string>{});
    // The plain run's file is what --keep-notes would write.
    EXPECT_EQ(result.out,
              keep ? said(kProcessing + kKeptNone + kUpToDate + kNothingChanged)
                   : kProcessing);
    EXPECT_EQ(read_bytes(root_ / "second" / "include"),
              expected_include("worked_example.h"));
  }
}

TEST_F(EndToEnd, FailedReadIsReported) {
  // Reading a process's memory at offset 0 fails: nothing is mapped there.
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem here";
  fs::create_symlink("/proc/self/mem", at("exec.inc"));
  const ToolRun result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kNoKey + kCannotRead);
  EXPECT_EQ(read_bytes(at("romcalls.h")), "");
}

TEST_F(EndToEnd, ShortOfMemoryConvertsExactlyOrSaysSo) {
  // prlimit caps the address space of the program it starts. Sanitizers
  // reserve far more than any cap that leaves room to run, and under a
  // launcher the cap would be the launcher's.
  const bool launched = !environment_or("MKROMCALLS_RUNNER", "").empty();
  if (MKROMCALLS_SANITIZED || launched || !fs::exists("/usr/bin/prlimit")) {
    GTEST_SKIP() << "address-space caps cannot be tried here";
  }
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "selection.inc",
                at("exec.inc"));
  const std::string expected = expected_include("selection.h");
  // From too little to load the program, through too little for the
  // buffers and then for the write thread, to plenty: in steps smaller
  // than the buffers, so that no stage is stepped over.
  int converted = 0;
  int out_of_memory = 0;
  for (std::size_t cap_kib = 2048; cap_kib <= 32768; cap_kib += 256) {
    SCOPED_TRACE("address space " + std::to_string(cap_kib) + " KiB");
    fs::remove(at("romcalls.h"));
    const ToolRun result =
        run({}, {"/usr/bin/prlimit", "--as=" + std::to_string(cap_kib * 1024)});
    // 127: the loader found no room for the program, which never ran.
    if (result.status == 127 && result.out.empty()) continue;
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    if (result.out == kProcessing) {
      ++converted;
      EXPECT_TRUE(read_bytes(at("romcalls.h")) == expected);
    } else if (result.out == kOutOfMemory) {
      ++out_of_memory;
      EXPECT_EQ(read_bytes(at("romcalls.h")), "");
    } else {
      // The C library may have no room to open the list at all.
      EXPECT_EQ(result.out, said(kOutOfMemory));
      EXPECT_FALSE(fs::exists(at("romcalls.h")));
    }
  }
  EXPECT_GT(out_of_memory, 0);
  EXPECT_GT(converted, 0);
}

TEST_F(EndToEnd, NoMemoryToOpenAFileIsReportedAsSuch) {
  if (const char* why = why_faults_cannot_be_made()) GTEST_SKIP() << why;
  const struct {
    const char* fault;
    std::vector<std::string> arguments;
    int status;
  } cases[] = {
      {"fopen-no-memory", {}, 0},
      {"fopen-no-memory", {"--keep-notes"}, 1},
      {"fopen-no-memory", {"--check"}, 2},
      {"no-memory-to-write", {}, 0},
  };
  // A file without notes, which the plain run writes anew without a copy.
  write_bytes(at("exec.inc"), keep_notes_list());
  ASSERT_EQ(run().out, kProcessing);
  const std::string old = read_bytes(at("romcalls.h"));
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.fault) + " " +
                 (row.arguments.empty() ? "" : row.arguments[0]));
    write_bytes(at("romcalls.h"), old);
    ChildSetup setup;
    setup.fault = row.fault;
    const ToolRun result = run_with(setup, row.arguments);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.out, said_by(row.arguments, kOutOfMemory));
    EXPECT_EQ(read_bytes(at("romcalls.h")), old);
    EXPECT_EQ(names(), kListAndInclude);
  }
}

struct UnusableCase {
  const char* behaviour;
  std::string list;
  std::string message;
};

TEST_F(EndToEnd, UnusableListLeavesIncludeFileEmpty) {
  const UnusableCase cases[] = {
      {"empty list", "", kNoKey},
      {"no key", "A = 4\r\nB = 8\r\n", kNoKey},
      {"key after byte 26", "A = 4\x1aJUMP_TABLE_SIZE = 10\r\n", kNoKey},
      {"key without a number", "; list\r\nJUMP_TABLE_SIZE = X\r\nA = 4\r\n",
       kNoSizeValue},
      {"key at the end", "JUMP_TABLE_SIZE", kNoSizeValue},
  };
  for (const UnusableCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    write_bytes(at("exec.inc"), row.list);
    write_bytes(at("romcalls.h"), "old content\r\n");
    const ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, row.message);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_bytes(at("romcalls.h")), "");
  }
}

TEST_F(EndToEnd, EarlierNumberServesWhenTheKeyHasNone) {
  write_bytes(at("exec.inc"),
              "A = 7\r\nJUMP_TABLE_SIZE = X\r\nB = 28\r\nC = 32\r\n");
  const ToolRun result = run();
  EXPECT_EQ(result.out, kProcessing);
  const std::string include = read_bytes(at("romcalls.h"));
  EXPECT_NE(include.find("JUMP_TABLE_SIZE\tequ\t7\t\t;7\r\n"),
            std::string::npos);
  EXPECT_NE(include.find("doorsos::B \tequ\t_ROM_CALL_7\r\n"),
            std::string::npos);
  EXPECT_EQ(include.find("::C "), std::string::npos);
}

using mkromcalls::testing_support::ParsedEntry;
using mkromcalls::testing_support::ParsedInclude;

// The include file read back through the independent parser; fails the test
// when any byte of the format is off.
ParsedInclude parse(const std::string& include) {
  std::string error;
  const auto parsed =
      mkromcalls::testing_support::parse_include_file(include, error);
  EXPECT_TRUE(parsed.has_value()) << error;
  return parsed.value_or(ParsedInclude{});
}

struct HostileCase {
  const char* behaviour;
  std::string list;
  std::vector<ParsedEntry> entries;  // with a jump-table size of 10
};

TEST_F(EndToEnd, HostileListsConvertExactly) {
  const std::string key = "JUMP_TABLE_SIZE = 10\r\n";
  const HostileCase cases[] = {
      {"name of 100,000 bytes is cut, the rest consumed",
       key + std::string(100000, 'N') + " = 4\r\nB = 8\r\n",
       {{std::string(255, 'N'), 1}, {"B", 2}}},
      {"number of 100,000 leading zeros",
       key + "A = " + std::string(100000, '0') + "8\r\nB = 4\r\n",
       {{"A", 0}, {"B", 1}}},
      {"byte 26 in the middle ends the list",
       key + "A = 4\r\nB = 8\x1a"
             "C = 12\r\nD = 16\r\n",
       {{"A", 1}, {"B", 2}}},
      {"NUL bytes and lone CRs",
       key + "\0X = 4\r\nA\rB = 4\r\nC = 8\0\r\n"s,
       {{"AB", 1}, {"C", 2}}},
  };
  for (const HostileCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    write_bytes(at("exec.inc"), row.list);
    const ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kProcessing);
    const ParsedInclude parsed = parse(read_bytes(at("romcalls.h")));
    EXPECT_EQ(parsed.jump_table_size, 10);
    EXPECT_EQ(parsed.entries, row.entries);
  }
}

TEST_F(EndToEnd, RandomBytesConvertAsInMemory) {
  // Random bytes, half of them from the characters that make records, with
  // every size accepted so that whatever scans as a record is written.
  const std::string alphabet = " =0123456789\r\n\t-+AB\v\f";
  std::mt19937 random(20261222);
  std::string list = "JUMP_TABLE_SIZE = -1\n";
  while (list.size() < (1u << 20)) {
    char c = random() % 2 == 0 ? alphabet[random() % alphabet.size()]
                               : static_cast<char>(random() % 256);
    if (c == '\x1a') c = 'Z';
    list += c;
  }
  write_bytes(at("exec.inc"), list);
  const ToolRun result = run();
  EXPECT_EQ(result.out, kProcessing);
  const std::string include = read_bytes(at("romcalls.h"));
  std::string in_memory;
  mkromcalls::convert_in_memory(list, in_memory);
  EXPECT_TRUE(include == in_memory);
  const ParsedInclude parsed = parse(include);
  EXPECT_EQ(parsed.jump_table_size, -1);
  EXPECT_GT(parsed.entries.size(), 1000u);
}

TEST_F(EndToEnd, LargeListStreamsInFixedMemory) {
  // About 270 MB of records; one in 2048 lies within the table, so the
  // include file stays small enough to check entry by entry.
  constexpr std::uint32_t kRecords = 12'000'000;
  constexpr std::uint32_t kCycle = 2048;
  constexpr std::int32_t kSize = 1;
  std::vector<ParsedEntry> expected;
  {
    std::ofstream list(at("exec.inc"), std::ios::binary);
    list << "; generated\r\nJUMP_TABLE_SIZE = " << kSize << "\r\n";
    std::string block;
    for (std::uint32_t i = 0; i < kRecords; ++i) {
      const std::uint32_t offset = (i % kCycle) * 4;
      char record[64];
      const int size =
          std::snprintf(record, sizeof record, "ENTRY_%u = %u\r\n", i, offset);
      block.append(record, static_cast<std::size_t>(size));
      if (offset <= 4 * kSize) {
        expected.push_back({"ENTRY_" + std::to_string(i), offset / 4});
      }
      if (block.size() > (1u << 16)) {
        list << block;
        block.clear();
      }
    }
    list << block;
  }
  ASSERT_GT(fs::file_size(at("exec.inc")), 250'000'000u);

  // GNU time reports the tool's own peak; the tool's parent would otherwise
  // count too, as the process was before it started the tool. Under a
  // launcher (an emulator) the figure would be the launcher's.
  const fs::path time = "/usr/bin/time";
  const bool launched = !environment_or("MKROMCALLS_RUNNER", "").empty();
  const bool measured = fs::exists(time) && !MKROMCALLS_SANITIZED && !launched;
  const fs::path peak_file = root_ / "peak_kib";
  const ToolRun result =
      measured ? run({}, {time.string(), "-o", peak_file.string(), "-f", "%M"})
               : run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kProcessing);
  const ParsedInclude parsed = parse(read_bytes(at("romcalls.h")));
  EXPECT_EQ(parsed.jump_table_size, kSize);
  EXPECT_EQ(parsed.entries, expected);

  if (!measured) {
    GTEST_SKIP() << "content checked; peak memory not measured: "
                 << (MKROMCALLS_SANITIZED ? "sanitizers keep their own"
                     : launched           ? "it would be the launcher's"
                                          : "no /usr/bin/time here");
  }
  const long peak_kib = std::stol(read_bytes(peak_file));
  RecordProperty("peak_memory_kib", std::to_string(peak_kib));
  EXPECT_LT(peak_kib, 8 * 1024);
}

// --keep-notes

}  // namespace
}  // namespace end_to_end

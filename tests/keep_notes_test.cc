// --keep-notes and --check, end to end: what they write, what they leave
// alone and what they say, and the owner, group and rights of the file
// they replace.

#include "end_to_end.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "end_to_end_config.h"
#include "old_files.h"
#include "report/unified_diff.h"
#include "runs/conversion.h"

namespace end_to_end {
namespace {

using namespace std::string_literals;

TEST_F(EndToEnd, KeepNotesCarriesNotesIntoTheNewList) {
  // The old file as an editor left it: CR LF lines, or LF lines, which
  // stay LF.
  using mkromcalls::testing_support::lf_only;
  const std::string old = expected_include("keep_notes_old.h");
  // Both passes share one folder and rewrite both files in it, so the LF pass starts from its own
  // old file and not from what the CR LF pass left. The expected bytes get the same lf_only
  // treatment as the input.
  for (const bool lf : {false, true}) {
    SCOPED_TRACE(lf ? "LF" : "CR LF");
    const std::string old_file = lf ? lf_only(old) : old;
    // The second pass finds exec.inc already there, and without overwrite_existing copy_file would
    // throw.
    fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "keep_notes.inc",
                  at("exec.inc"), fs::copy_options::overwrite_existing);
    write_bytes(at("romcalls.h"), old_file);
    const ToolRun result = run({"--keep-notes"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              said(said(kProcessing) + kKeptOneAndOne + kKeepNotesChanges));
    EXPECT_EQ(result.err, "");
    const std::string kept = read_bytes(at("romcalls.h"));
    const std::string expected = expected_include("keep_notes_expected.h");
    EXPECT_EQ(kept, lf ? lf_only(expected) : expected);
    // The folder holds the two files and nothing else, so a temporary file or a copy left behind
    // would fail here.
    EXPECT_EQ(names(), kListAndInclude);

    // A second run finds nothing to change.
    const ToolRun again = run({"--keep-notes"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, said(said(kProcessing) + kKeptOneAndOne + kUpToDate +
                              kNothingChangedBetaUsed));
    // The second run is compared with what the first one wrote, so keeping notes twice gives the
    // same bytes as keeping them once.
    EXPECT_EQ(read_bytes(at("romcalls.h")), kept);
  }
}

TEST_F(EndToEnd, KeepNotesWithNothingToKeepWritesThePlainBytes) {
  // No old file, an empty one (as a failed plain run leaves), one that an
  // editor left with its marks alone, and one the tool wrote that nobody
  // edited.
  const std::string plain = expected_include("worked_example.h");
  // A null and an empty string are different rows: null leaves no romcalls.h at all, while ""
  // writes a file of no bytes. The word "unedited" is not written as it stands but is a marker for
  // the bytes of the plain file.
  const struct {
    const char* behaviour;
    const char* bytes;  // null for no file
  } olds[] = {
      {"no old file", nullptr},
      {"empty", ""},
      {"a byte-order mark alone", "\xEF\xBB\xBF"},
      {"an end-of-file byte alone", "\x1a"},
      {"both marks", "\xEF\xBB\xBF\x1a"},
      {"unedited", "unedited"},
  };
  for (const auto& row : olds) {
    SCOPED_TRACE(row.behaviour);
    // Never null, because the comparisons below build a std::string from it, and building one from
    // a null pointer is undefined.
    const char* const old = row.bytes == nullptr ? "" : row.bytes;
    fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc",
                  at("exec.inc"), fs::copy_options::overwrite_existing);
    // The file of the row before must go, or the rows would not start from the state they name.
    // Where there is no file, remove returns false and does not throw.
    fs::remove(at("romcalls.h"));
    if (std::string(old) == "unedited") {
      write_bytes(at("romcalls.h"), plain);
    } else if (row.bytes != nullptr) {
      write_bytes(at("romcalls.h"), old);
    }
    const ToolRun result = run({"--keep-notes"});
    EXPECT_EQ(result.status, 0);
    // Just the unedited file counts as up to date. In the other rows nothing was there to compare
    // with, so both entries of the list, ALPHA and BETA, are told as new although some of those
    // files exist.
    EXPECT_EQ(result.out, said(said(kProcessing) + kKeptNone +
                               (std::string(old) == "unedited"
                                    ? kUpToDate + kNothingChanged
                                    : "New: 2 entries: ALPHA, BETA.\r\n\r\n")));
    EXPECT_EQ(read_bytes(at("romcalls.h")), plain);
    EXPECT_EQ(names(), kListAndInclude);
  }
}

// The bytes of the fixture as a string, for the tests that write it as exec.inc many times over or
// also hand it to convert_in_memory.
std::string keep_notes_list() {
  return read_bytes(fs::path(MKROMCALLS_TEST_DATA) / "keep_notes.inc");
}

// How a file stands, to the last nanosecond the system keeps.
struct Standing {
  // The inode number tells a new file renamed over the old name from the old file itself, even
  // where the bytes are the same.
  ino_t file = 0;
  nlink_t links = 0;
  struct timespec modified = {};
  // The change time also moves when rights, owner or links change, and a program cannot set it
  // back as it can the modification time. The access time is left out, since reading a file may
  // move it.
  struct timespec changed = {};
  // The times are compared field by field because struct timespec has no operator== of its own.
  bool operator==(const Standing& other) const {
    return file == other.file && links == other.links &&
           modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec &&
           changed.tv_nsec == other.changed.tv_nsec;
  }
};

// Follows a symbolic link to the file behind it, since it calls stat and not lstat. A failed stat
// gives a Standing of zeros, so two missing files would compare equal, but the expectation has
// then already failed the test. It has to be EXPECT: a fatal ASSERT cannot be used in a function
// that returns a value.
Standing standing_of(const fs::path& path) {
  struct stat status = {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return {status.st_ino, status.st_nlink, status.st_mtim, status.st_ctim};
}

TEST_F(EndToEnd, KeepNotesWithNothingToChangeTouchesNothing) {
  // By a rename and, where the file has a second name, in place.
  for (const bool second_name : {false, true}) {
    SCOPED_TRACE(second_name ? "a second hard link" : "one name");
    // The folder is made anew for each pass, so that each starts with the same names and the
    // second name is there for its own pass alone.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    write_bytes(at("exec.inc"), keep_notes_list());
    write_bytes(at("romcalls.h"), expected_include("keep_notes_old.h"));
    if (second_name) fs::create_hard_link(at("romcalls.h"), at("mine.h"));
    // The first run makes the change, so that the next one has nothing left to do. The standings
    // must be taken between the two runs: taken earlier they would differ because of this run's
    // own writing.
    ASSERT_EQ(run({"--keep-notes"}).status, 0);
    const std::string kept = read_bytes(at("romcalls.h"));
    const Standing file = standing_of(at("romcalls.h"));
    const Standing folder = standing_of(folder_);
    const std::vector<std::string> listed = names();
    const ToolRun again = run({"--keep-notes"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, said(said(kProcessing) + kKeptOneAndOne + kUpToDate +
                              kNothingChangedBetaUsed));
    EXPECT_EQ(read_bytes(at("romcalls.h")), kept);
    // Equal bytes would not be enough here, as a rewrite with the same content gives them too. The
    // inode and the times show that the file was not written or replaced.
    EXPECT_TRUE(standing_of(at("romcalls.h")) == file);
    // Not even a temporary file was made and removed.
    EXPECT_TRUE(standing_of(folder_) == folder);
    EXPECT_EQ(names(), listed);
  }
}

// Each row sets up its two files, takes the standing of the folder and of the file, runs --check
// and compares again. Status 1 stands for a check that got its answer and failed, be it out of
// date, absent or broken by BETA. Status 2 stands for a check that could not be made: no list, no
// key, or an include file that is not the tool's.
TEST_F(EndToEnd, CheckAnswersByItsExitStatusAndWritesNothing) {
  const std::string old = expected_include("keep_notes_old.h");
  const std::string kept = expected_include("keep_notes_expected.h");
  const std::string up_to_date =
      "romcalls.h is up to date with exec.inc.\r\n\r\n";
  const std::string would_change =
      "romcalls.h is not up to date with exec.inc: mkromcalls --keep-notes "
      "would change it.\r\n\r\n";
  const struct {
    const char* behaviour;
    // Either the word "fixture", which stands for keep_notes_list(), or the very bytes to write.
    const char* list;     // written as exec.inc; null: none
    const char* include;  // romcalls.h: "old", "kept", "theirs"; null: none
    int status;
    std::string out;
  } rows[] = {
      // Up to date, but the fixture's line that uses the gone BETA fails
      // the gate all the same.
      {"up to date", "fixture", "kept", 1,
       kCheckUpToDateButBroken + kNothingChangedBetaWouldBeUsed},
      {"it would change", "fixture", "old", 1, would_change + kCheckChanges},
      {"no romcalls.h", "fixture", nullptr, 1,
       "There is no romcalls.h: mkromcalls --keep-notes would make it.\r\n"
       "\r\nNew: 3 entries: DELTA, ALPHA, GAMMA.\r\n\r\n"},
      {"no exec.inc", nullptr, "kept", 2, kCannotOpenInput},
      {"no JUMP_TABLE_SIZE", "A = 4\r\n", "kept", 2, kNoKey},
      {"someone else's romcalls.h", "fixture", "theirs", 2, kForeignInclude},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.behaviour);
    fs::remove(at("exec.inc"));
    fs::remove(at("romcalls.h"));
    if (row.list != nullptr) {
      // The s suffix makes this a comparison of std::string contents. Between two plain literals
      // == would compare addresses.
      write_bytes(at("exec.inc"),
                  row.list == "fixture"s ? keep_notes_list() : row.list);
    }
    // Stays empty where the row has no romcalls.h, and is then not compared with anything.
    std::string include;
    if (row.include != nullptr) {
      include = row.include == "old"s    ? old
                : row.include == "kept"s ? kept
                                         : "; my own include file\r\n";
      write_bytes(at("romcalls.h"), include);
    }
    // Taken after the files are in place, because removing and creating them moves the folder's
    // own times.
    const Standing folder = standing_of(folder_);
    const std::vector<std::string> listed = names();
    // A row without romcalls.h gets an empty Standing, since standing_of would fail the test on a
    // missing file.
    const Standing file =
        row.include != nullptr ? standing_of(at("romcalls.h")) : Standing{};
    const ToolRun result = run({"--check"});
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.out, said(row.out));
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(standing_of(folder_) == folder);
    EXPECT_EQ(names(), listed);
    if (row.include != nullptr) {
      EXPECT_EQ(read_bytes(at("romcalls.h")), include);
      EXPECT_TRUE(standing_of(at("romcalls.h")) == file);
    }
  }
  // After --keep-notes, the check finds the file up to date (and still
  // failing the gate, while the line uses BETA).
  write_bytes(at("exec.inc"), keep_notes_list());
  write_bytes(at("romcalls.h"), old);
  // The status is 1 before and after --keep-notes, first because the file is out of date and then
  // because of BETA. The status alone cannot show the difference, so the start of the output is
  // compared below.
  EXPECT_EQ(run({"--check"}).status, 1);
  EXPECT_EQ(run({"--keep-notes"}).status, 0);
  const ToolRun after = run({"--check"});
  EXPECT_EQ(after.status, 1);
  // rfind with position 0 can match at the very start and nowhere else, so this asks whether the
  // output begins with the text, whatever follows it.
  EXPECT_EQ(after.out.rfind(said(kCheckUpToDateButBroken), 0), 0u) << after.out;
}

TEST_F(EndToEnd, KeepNotesKeepsAFileOfLfAloneInLf) {
  // As git checks a shared repository out on Linux: LF alone. With the
  // same list the file is up to date for every run; with a new one it is
  // written anew in LF. A file with a CR anywhere gets CR LF, as ever.
  using mkromcalls::testing_support::lf_only;
  const std::string old = expected_include("keep_notes_old.h");
  const std::string kept = expected_include("keep_notes_expected.h");
  write_bytes(at("exec.inc"), keep_notes_list());
  const std::string up_to_date =
      kCheckUpToDateButBroken + kNothingChangedBetaWouldBeUsed;
  for (const char* arguments : {"--check", "--diff", "--keep-notes"}) {
    SCOPED_TRACE(arguments);
    // Written again for each option, and the standing is taken after that, so a rewrite by one run
    // cannot hide behind the next.
    write_bytes(at("romcalls.h"), lf_only(kept));
    const Standing file = standing_of(at("romcalls.h"));
    const ToolRun result = run({arguments});
    // Up to date: the check fails only on the line that uses BETA.
    EXPECT_EQ(result.status, arguments == "--keep-notes"s ? 0 : 1);
    EXPECT_EQ(result.out, arguments == "--keep-notes"s
                              ? said(kProcessing) + kKeptOneAndOne + kUpToDate +
                                    kNothingChangedBetaUsed
                              : up_to_date);
    // A run that turned the lines into CR LF would have to write the file, which would show in its
    // times or its inode.
    EXPECT_TRUE(standing_of(at("romcalls.h")) == file);
  }
  write_bytes(at("romcalls.h"), lf_only(old));
  EXPECT_EQ(run({"--check"}).status, 1);
  ToolRun result = run({"--keep-notes"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            said(said(kProcessing) + kKeptOneAndOne + kKeepNotesChanges));
  EXPECT_TRUE(read_bytes(at("romcalls.h")) == lf_only(kept));
  EXPECT_EQ(names(), kListAndInclude);

  // One CR LF line among LF ones, or a lone CR: CR LF throughout.
  for (const std::string& mixed :
       {mkromcalls::testing_support::replaced(lf_only(old), "\n", "\r\n"),
        lf_only(old) + "; mine\r"}) {
    write_bytes(at("romcalls.h"), mixed);
    result = run({"--keep-notes"});
    EXPECT_EQ(result.status, 0);
    const std::string written = read_bytes(at("romcalls.h"));
    // The first CR LF stands at the same offset as in the expected CR LF file, so the first line
    // is the same length and has the right end.
    EXPECT_EQ(written.find("\r\n"), kept.find("\r\n"));
    // A line left in LF would make the LFs outnumber the CRs. The whole text is not compared with
    // kept, because the second of these files has a line more than the fixture.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\r'),
              std::count(written.begin(), written.end(), '\n'));
  }
}

// The diff --diff prints between two versions of romcalls.h.
std::string diff_between(const std::string& old_version,
                         const std::string& new_version) {
  // The expected diff comes from the library's own functions, so a test that uses it checks what
  // the tool prints and when, not whether the diff itself is right. That is checked with patch and
  // git apply in TheDiffIsAppliedByPatchAndGitApply. The diff's own lines end as the program's
  // output does, whatever the line ends of the two versions.
  return mkromcalls::unified_diff(
      "romcalls.h", "romcalls.h (as mkromcalls --keep-notes would write it)",
      mkromcalls::diff_hunks(mkromcalls::text_lines(old_version),
                             mkromcalls::text_lines(new_version)),
      program_line_end());
}

TEST_F(EndToEnd, DiffShowsTheChangeAndWritesNothing) {
  const std::string old = expected_include("keep_notes_old.h");
  const std::string kept = expected_include("keep_notes_expected.h");
  const std::string would_change = said(
      "romcalls.h is not up to date with exec.inc: mkromcalls "
      "--keep-notes would change it.\r\n\r\n");
  const std::string diff = diff_between(old, kept);
  const std::string end = program_line_end();
  // The expected diff is itself computed, so its head is first pinned to literal text. An empty
  // diff, or one with other labels, stops the test here before it could serve as the expectation
  // below.
  ASSERT_EQ(diff.rfind("--- romcalls.h" + end +
                           "+++ romcalls.h (as mkromcalls --keep-notes would "
                           "write it)" +
                           end + "@@ -",
                       0),
            0u)
      << diff;
  write_bytes(at("exec.inc"), keep_notes_list());
  std::string plain;
  // With no romcalls.h there are no notes to carry over, so the new version is the plain
  // conversion of the list, and the diff runs from an empty text to this one.
  mkromcalls::convert_in_memory(keep_notes_list(), plain);
  const struct {
    const char* behaviour;
    std::vector<std::string> arguments;
    // Because "" means that no file is written, an empty romcalls.h cannot be given as a row of
    // this table.
    std::string before;  // romcalls.h; "" for none
    int status;
    std::string out;
  } cases[] = {
      {"--diff", {"--diff"}, old, 1, would_change + kCheckChanges + diff},
      {"--check --diff",
       {"--check", "--diff"},
       old,
       1,
       would_change + kCheckChanges + diff},
      {"--diff --quiet: the diff alone", {"--diff", "--quiet"}, old, 1, diff},
      // Up to date, but failing the gate for the line that uses BETA.
      {"up to date: no diff",
       {"--diff"},
       kept,
       1,
       kCheckUpToDateButBroken + kNothingChangedBetaWouldBeUsed},
      {"no romcalls.h: every line new",
       {"--diff"},
       "",
       1,
       said("There is no romcalls.h: mkromcalls --keep-notes would make "
            "it.\r\n\r\nNew: 3 entries: DELTA, ALPHA, GAMMA.\r\n\r\n") +
           diff_between("", plain)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.behaviour);
    fs::remove(at("romcalls.h"));
    if (!row.before.empty()) write_bytes(at("romcalls.h"), row.before);
    const std::vector<std::string> listed = names();
    const Standing folder = standing_of(folder_);
    const ToolRun result = run(row.arguments);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.out, row.out);
    if (!row.before.empty()) {
      EXPECT_EQ(read_bytes(at("romcalls.h")), row.before);
    }
    EXPECT_EQ(names(), listed);
    // The folder's times move when a name is added or removed, so this also catches a temporary
    // file that is gone again by the end of the run.
    EXPECT_TRUE(standing_of(folder_) == folder);
  }
}

// The path of `program` where it is on the PATH, or "".
std::string on_path(const std::string& program) {
  // The fallback is searched when PATH is not set.
  const std::string path = environment_or("PATH", "/usr/bin:/bin");
  // With "/usr/bin:/bin", 13 characters long, the first round takes characters 0 to 7 and moves on
  // to 9, the second takes "/bin" and moves on to 14, which ends the loop. The <= lets an empty
  // entry after a last colon have its round as well.
  for (std::size_t at = 0; at <= path.size();) {
    // After the last colon find returns npos, which min turns into the end of the string. Left as
    // npos, the step to end + 1 would wrap round to 0 and the loop would start over for ever.
    const std::size_t end = std::min(path.find(':', at), path.size());
    const fs::path candidate = fs::path(path.substr(at, end - at)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    at = end + 1;
  }
  return "";
}

TEST_F(EndToEnd, TheDiffIsAppliedByPatchAndGitApply) {
  // What --diff -q prints, fed to GNU patch and to git apply in a folder
  // with a copy of romcalls.h, gives the file --keep-notes writes, byte for
  // byte: for CR LF lines, for LF lines, and for a last line without its
  // line end. A Windows build ends the diff's own lines in CR LF: there
  // patch needs --binary, and git apply takes it as it is.
  const std::string patch = on_path("patch");
  const std::string git = on_path("git");
  if (patch.empty() || git.empty()) GTEST_SKIP() << "no patch or git here";
  using mkromcalls::testing_support::lf_only;
  const std::string old = expected_include("keep_notes_old.h");
  // A unified diff has to mark a last line that has no line end, or the appliers would add one and
  // the bytes would differ from what --keep-notes writes.
  const std::string unended = old + "; my last line, without its line end";
  const struct {
    const char* behaviour;
    std::string before;
  } rows[] = {
      {"CR LF lines", old},
      {"LF lines", lf_only(old)},
      {"a last line without its line end", unended},
  };
  const bool windows = program_line_end() == "\r\n";
  write_bytes(at("exec.inc"), keep_notes_list());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.behaviour);
    write_bytes(at("romcalls.h"), row.before);
    // The diff must be asked for before --keep-notes runs, since that run brings the file up to
    // date and leaves nothing to show. The second run then gives the bytes the appliers have to
    // reach.
    const ToolRun diff = run({"--diff", "--quiet"});
    EXPECT_EQ(diff.status, 1);
    ASSERT_NE(diff.out.find("@@ -"), std::string::npos) << diff.out;
    ASSERT_EQ(run({"--keep-notes"}).status, 0);
    const std::string wanted = read_bytes(at("romcalls.h"));
    write_bytes(root_ / "the.diff", diff.out);
    // The labels in the diff are bare file names without a leading folder, hence -p0 where git
    // apply would by default strip one part. --no-backup-if-mismatch stops patch from leaving a
    // backup beside the file, and --whitespace=nowarn stops git from complaining about the CR at
    // the end of added lines.
    const std::vector<std::vector<std::string>> appliers = {
        {patch, "-p0", "--silent", "--no-backup-if-mismatch",
         windows ? "--binary" : "--forward"},
        {git, "apply", "-p0", "--whitespace=nowarn"},
    };
    for (const std::vector<std::string>& applier : appliers) {
      SCOPED_TRACE(applier[0]);
      const fs::path applied = root_ / "applied";
      // Each applier gets a fresh copy of the old file, as the change can be applied just once.
      fs::remove_all(applied);
      fs::create_directories(applied);
      write_bytes(applied / "romcalls.h", row.before);
      // The name in the diff is relative, so the applier must run inside the folder with the copy.
      // The && keeps it from running anywhere else if cd fails.
      std::string command = "cd '" + applied.string() + "' &&";
      for (const std::string& word : applier) command += " '" + word + "'";
      // The diff and the applier's output lie outside the applied folder, so that the list of
      // names below shows what the applier itself left there.
      command += " < '" + (root_ / "the.diff").string() + "' > '" +
                 (root_ / "applier.out").string() + "' 2>&1";
      EXPECT_EQ(std::system(command.c_str()), 0)
          << read_bytes(root_ / "applier.out");
      EXPECT_TRUE(read_bytes(applied / "romcalls.h") == wanted);
      EXPECT_EQ(names_in(applied), std::vector<std::string>{"romcalls.h"});
    }
  }
}

TEST_F(EndToEnd, TheContextOfTheDiffIsTheOneAskedFor) {
  const std::string old = expected_include("keep_notes_old.h");
  const std::string kept = expected_include("keep_notes_expected.h");
  write_bytes(at("exec.inc"), keep_notes_list());
  write_bytes(at("romcalls.h"), old);
  const std::string end = program_line_end();
  // With 0 the hunks hold changed lines alone. As the number grows, changes near each other come
  // to share their context and merge into one hunk, and a very large number asks for the whole
  // file around them.
  for (const std::size_t context : {0u, 1u, 3u, 10u, 100000u}) {
    SCOPED_TRACE(context);
    const std::string expected = mkromcalls::unified_diff(
        "romcalls.h", "romcalls.h (as mkromcalls --keep-notes would write it)",
        mkromcalls::diff_hunks(mkromcalls::text_lines(old),
                               mkromcalls::text_lines(kept), context),
        end);
    // Three ways to give the number: as the next argument, after an equals sign and joined to -U.
    // None of them comes with --diff, so naming a context is enough to get the diff, even next to
    // --check.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-q", "-U", std::to_string(context)},
          {"--quiet", "--unified=" + std::to_string(context)},
          {"--check", "-q", "-U" + std::to_string(context)}}) {
      const ToolRun result = run(arguments);
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.out, expected);
    }
  }
  // A bad number is refused before anything is read.
  fs::remove(at("exec.inc"));
  // exec.inc is gone by now, yet the complaint is about -U and not about the missing list, which
  // shows that the arguments are read first. Refused are a sign, an exponent, an empty value, a
  // trailing blank and a number of ten digits, although 100000 is taken above.
  for (const char* bad : {"x", "-1", "1e3", "", "1234567890", "3 "}) {
    SCOPED_TRACE(bad);
    const ToolRun result = run({"--diff", "-U", bad});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out,
              said("\r\nERROR : -U needs a number of lines of context, "
                   "not " +
                   std::string(bad) +
                   ". Run mkromcalls --help for the "
                   "options.\r\n\r\n"));
  }
  const ToolRun missing = run({"--diff", "--unified"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out,
            said("\r\nERROR : --unified needs a value after it. Run "
                 "mkromcalls --help for the options.\r\n\r\n"));
  EXPECT_EQ(read_bytes(at("romcalls.h")), old);
}

TEST_F(EndToEnd, AVersionPast64MiBIsNotShownAndTheDiffSaysSo) {
  // A list of 220,000 entries makes a romcalls.h of about 70 MiB.
  std::string list = "JUMP_TABLE_SIZE = 300000\n";
  // At about 70 MiB for 220,000 entries, an entry takes some 330 bytes in romcalls.h, so the count
  // leaves a margin of about 6 MiB over the limit. A shorter output per entry would need more
  // entries here.
  for (int entry = 0; entry < 220000; ++entry) {
    list += "ENTRY_WITH_A_NAME_" + std::to_string(entry) + " = " +
            std::to_string(4 * entry) + "\n";
  }
  write_bytes(at("exec.inc"), list);
  const std::string too_large =
      "romcalls.h, or its new version, is larger than 64 MiB: --diff does "
      "not show the change.\r\n\r\n";
  // The new version, over a small file; then the old one, with a list
  // that makes a small one. Even quiet, the line stands for the diff.
  write_bytes(at("romcalls.h"), expected_include("worked_example.h"));
  ToolRun result = run({"--diff", "-q"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, said(too_large));
  // Now the large version becomes the old file. --keep-notes writes it all the same: the limit is
  // one of showing a diff, not of writing.
  ASSERT_EQ(run({"--keep-notes", "-q"}).status, 0);
  // 64 shifted by 20 is 67,108,864 bytes. If the file were not larger, the run below would print
  // an ordinary diff and the test would not try what it is for.
  ASSERT_GT(fs::file_size(at("romcalls.h")), std::uintmax_t{64} << 20);
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc",
                at("exec.inc"), fs::copy_options::overwrite_existing);
  result = run({"--diff"});
  EXPECT_EQ(result.status, 1);
  // Without -q other lines come first, so just the end of the output is compared.
  EXPECT_EQ(result.out.substr(result.out.size() - said(too_large).size()),
            said(too_large));
  EXPECT_EQ(names(), kListAndInclude);
}

TEST_F(EndToEnd, QuietRunsPrintOnlyWhatWentWrong) {
  const std::string old = expected_include("keep_notes_old.h");
  const std::string kept = expected_include("keep_notes_expected.h");
  write_bytes(at("exec.inc"), keep_notes_list());
  const struct {
    const char* behaviour;
    std::vector<std::string> arguments;
    std::string before;  // romcalls.h
    int status;
    std::string out;
    // Empty where the loop does not compare the file. That is so for the two plain runs, which
    // replace it.
    std::string after;  // romcalls.h after the run
  } cases[] = {
      {"--keep-notes -q", {"--keep-notes", "-q"}, old, 0, "", kept},
      {"--quiet --keep-notes, up to date",
       {"--quiet", "--keep-notes"},
       kept,
       0,
       "",
       kept},
      {"--check --quiet", {"--check", "--quiet"}, old, 1, "", old},
      // Up to date, and failing the gate for the line that uses BETA: the
      // status says so, and -q says nothing.
      {"--check -q, up to date", {"--check", "-q"}, kept, 1, "", kept},
      {"--keep-notes -q over someone else's file",
       {"--keep-notes", "-q"},
       "my own\r\n",
       1,
       kForeignInclude,
       "my own\r\n"},
      {"--check -q over someone else's file",
       {"--check", "-q"},
       "my own\r\n",
       2,
       kForeignInclude,
       "my own\r\n"},
      {"-q alone over someone else's file", {"-q"}, "x", 0, "", ""},
      {"-q alone over notes: the copy is still told",
       {"-q"},
       old,
       0,
       kNotesCopied,
       ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.behaviour);
    // A romcalls.h~ must not be left from another row when the row that tells of a copy runs.
    fs::remove(at("romcalls.h~"));
    write_bytes(at("romcalls.h"), row.before);
    const ToolRun result = run(row.arguments);
    // The same foreign file gives three answers: --keep-notes refuses with 1, --check with 2, and
    // the plain run replaces it and ends with 0.
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.out, said_by(row.arguments, row.out));
    if (!row.after.empty()) {
      EXPECT_EQ(read_bytes(at("romcalls.h")), row.after);
    }
  }
  // The plain run under -q wrote the plain file.
  std::string plain;
  mkromcalls::convert_in_memory(keep_notes_list(), plain);
  // This looks at what the last row left, so the plain run over notes has to stay at the end of
  // the table.
  EXPECT_TRUE(read_bytes(at("romcalls.h")) == plain);
}

TEST_F(EndToEnd, KeepNotesRefusesAFileTheToolDidNotWrite) {
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc",
                at("exec.inc"));
  const std::string theirs = "; my own include file\r\nFOO\tequ\t1\r\n";
  write_bytes(at("romcalls.h"), theirs);
  const ToolRun result = run({"--keep-notes"});
  // --check answers 2 for such a file, but --keep-notes answers 1, as it does for its other
  // failures here.
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, said(kForeignInclude));
  EXPECT_EQ(read_bytes(at("romcalls.h")), theirs);
  EXPECT_EQ(names(), kListAndInclude);
}

struct FailedKeepCase {
  const char* behaviour;
  std::string list;       // written as exec.inc unless empty
  // When it is not null the list above is ignored. A link to a name that does not exist is still
  // an entry in the folder, so exec.inc is listed by names() although it cannot be opened.
  const char* list_link;  // or exec.inc a link to this
  std::string out;
};

TEST_F(EndToEnd, FailedKeepNotesRunLeavesTheOldFileAsItWas) {
  const std::string old = expected_include("keep_notes_old.h");
  // /proc/self/mem can be opened, but reading it from the start fails because nothing is mapped at
  // address 0. That gives a list that opens well and then breaks off at a read error.
  const FailedKeepCase cases[] = {
      {"no key", "A = 4\r\n", nullptr, kNoKey + kLeftAsItWas},
      {"key without a value", "JUMP_TABLE_SIZE = X\r\n", nullptr,
       kNoSizeValue + kLeftAsItWas},
      {"list ends at a failed read", "", "/proc/self/mem",
       kNoKey + kCannotRead + kLeftAsItWas},
      {"list missing", "", "missing", kCannotOpenInput},
  };
  for (const bool include_there : {true, false}) {
    for (const FailedKeepCase& row : cases) {
      SCOPED_TRACE(std::string(row.behaviour) +
                   (include_there ? "" : ", no romcalls.h"));
      // Removes the link itself and not what it points to. It must come first: create_symlink
      // fails on a name that is taken, and write_bytes would otherwise write through the link of
      // an earlier row.
      fs::remove(at("exec.inc"));
      if (row.list_link != nullptr) {
        fs::create_symlink(row.list_link, at("exec.inc"));
      } else {
        write_bytes(at("exec.inc"), row.list);
      }
      fs::remove(at("romcalls.h"));
      if (include_there) write_bytes(at("romcalls.h"), old);
      const ToolRun result = run({"--keep-notes"});
      EXPECT_EQ(result.status, 1);
      std::string out = row.out;
      // Without an old file the last message is a different one, so that ending is swapped: kNoKey
      // + kLeftAsItWas becomes kNoKey + kNotCreated. kCannotOpenInput has no such ending and stays
      // as it is. The size is compared first because the subtraction is unsigned and would wrap on
      // a shorter text.
      if (!include_there && out.size() > kLeftAsItWas.size() &&
          out.substr(out.size() - kLeftAsItWas.size()) == kLeftAsItWas) {
        out.replace(out.size() - kLeftAsItWas.size(), kLeftAsItWas.size(),
                    kNotCreated);
      }
      EXPECT_EQ(result.out, said(out));
      EXPECT_EQ(result.err, "");
      if (include_there) {
        EXPECT_TRUE(read_bytes(at("romcalls.h")) == old);
        EXPECT_EQ(names(), kListAndInclude);
      } else {
        EXPECT_EQ(names(), std::vector<std::string>{"exec.inc"});
      }
    }
  }
}

TEST_F(EndToEnd, KeepNotesPastTheFileSizeLimitLeavesTheOldFile) {
  if (const char* why = why_file_size_limits_cannot_be_tried()) {
    GTEST_SKIP() << why;
  }
  fs::copy_file(MKROMCALLS_SAMPLE_LIST, at("exec.inc"));
  // An old file small enough to be read and a new one too large to write.
  const std::string old = expected_include("worked_example.h");
  write_bytes(at("romcalls.h"), old);
  ChildSetup setup;
  // A limit on file size does not count what goes into a pipe, so the messages still arrive whole.
  setup.output = Output::kPipe;
  // In bytes, and set for the child alone: the test itself can still write its files. The new
  // romcalls.h has to be larger than this for the write to fail.
  setup.file_size_limit = 10240;
  const ToolRun result = run_with(setup, {"--keep-notes"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, said(kProcessing + kCannotWrite + kLeftAsItWas));
  EXPECT_EQ(read_bytes(at("romcalls.h")), old);
  // The part that was written before the limit struck must not stay behind under another name.
  EXPECT_EQ(names(), kListAndInclude);
}

TEST_F(EndToEnd, KeepNotesReplacesTheFileALinkPointsTo) {
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "keep_notes.inc",
                at("exec.inc"));
  fs::create_directory(at("notes"));
  write_bytes(at("notes") / "romcalls.h", expected_include("keep_notes_old.h"));
  // The target is relative, so it is looked up from the folder the link is in.
  fs::create_symlink("notes/romcalls.h", at("romcalls.h"));
  const ToolRun result = run({"--keep-notes"});
  EXPECT_EQ(result.status, 0);
  // Renaming a new file onto the link's own name would put a plain file in its place and leave the
  // one in notes out of date.
  EXPECT_TRUE(fs::is_symlink(at("romcalls.h")));
  EXPECT_EQ(read_bytes(at("notes") / "romcalls.h"),
            expected_include("keep_notes_expected.h"));
  EXPECT_EQ(names(),
            (std::vector<std::string>{"exec.inc", "notes", "romcalls.h"}));
  EXPECT_EQ(fs::directory_iterator(at("notes"))->path().filename(),
            "romcalls.h");
}

TEST_F(EndToEnd, KeepNotesNeverTouchesTheListOrAFolder) {
  fs::copy_file(MKROMCALLS_SAMPLE_LIST, at("exec.inc"));
  // Both names now lead to one file, so writing romcalls.h would destroy the list it is made from.
  fs::create_symlink("exec.inc", at("romcalls.h"));
  ToolRun result = run({"--keep-notes"});
  EXPECT_EQ(result.out, said(kSameFile));
  EXPECT_TRUE(read_bytes(at("exec.inc")) == read_bytes(MKROMCALLS_SAMPLE_LIST));

  // Takes away the link and leaves exec.inc, which the second half still needs as a valid list, so
  // that the folder is what stops the run.
  fs::remove(at("romcalls.h"));
  fs::create_directory(at("romcalls.h"));
  result = run({"--keep-notes"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, said(kCannotOpenOutput));
  EXPECT_TRUE(fs::is_directory(at("romcalls.h")));
  EXPECT_EQ(names(), kListAndInclude);
}

// Bare numbers do for chown, so no account or group with these ids has to exist on the machine.
constexpr int kOwner = 4343;
constexpr int kTeam = 4242;

TEST_F(EndToEnd, KeepNotesNeedsTheRightToWriteOnlyWhereSomethingChanges) {
  if (const char* why = why_other_users_cannot_be_tried()) {
    GTEST_SKIP() << why;
  }
  write_bytes(at("exec.inc"), keep_notes_list());
  const std::string old = expected_include("keep_notes_old.h");
  // The file as a run with this list leaves it, and what a run that finds
  // it so says.
  write_bytes(at("romcalls.h"), old);
  ASSERT_EQ(run({"--keep-notes"}).status, 0);
  const std::string current = read_bytes(at("romcalls.h"));
  // What this run prints is the expected output for the rows with nothing to change, whoever owns
  // the file there.
  const ToolRun up_to_date = run({"--keep-notes"});
  ASSERT_EQ(up_to_date.status, 0);
  ASSERT_NE(up_to_date.out.find(said(kUpToDate)), std::string::npos);

  // The message names the folder with its links resolved, so the expected text does the same
  // through canonical.
  const std::string cannot_create =
      "\r\nERROR : Could not create the new romcalls.h in " +
      fs::canonical(folder_).string() + ".\r\n\r\n" + kLeftAsItWas;
  const struct {
    const char* behaviour;
    // Used for the group too, so for a file of owner 0 the runner has just the rights of others,
    // which 0644 limits to reading.
    int owner;
    mode_t mode;
    bool folder_writable;
    std::string refusal;  // what --keep-notes says where something changes
  } cases[] = {
      {"someone else's file", 0, 0644, true,
       kProcessing + kCannotOpenOutput + kLeftAsItWas},
      {"the runner's own file, read-only", kNobody, 0444, true,
       kProcessing + kCannotOpenOutput + kLeftAsItWas},
      {"a read-only file in a read-only folder", kNobody, 0444, false,
       kProcessing + kCannotOpenOutput + kLeftAsItWas},
      {"the runner's file in a folder it may not write", kNobody, 0644, false,
       kProcessing + cannot_create},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.behaviour);
    // With 0755 the runner, who does not own the folder, can read the files in it but cannot
    // create one. The last row needs just this: its file could be opened for writing, but no new
    // file can be made beside it.
    fs::permissions(folder_,
                    row.folder_writable ? fs::perms::all : fs::perms(0755));
    for (const bool changes : {false, true}) {
      SCOPED_TRACE(changes ? "something to change" : "up to date");
      const std::string& before = changes ? old : current;
      // Rewritten for each pass by the test process, which the read-only rights from the pass
      // before do not hold back. Owner and mode are then set again.
      write_bytes(at("romcalls.h"), before);
      ASSERT_EQ(chown(at("romcalls.h").c_str(), row.owner, row.owner), 0);
      ASSERT_EQ(chmod(at("romcalls.h").c_str(), row.mode), 0);
      // Up to date or not, the fixture's line that uses the gone BETA
      // fails the check; what it answers first tells which.
      const ToolRun check = run({"--check"}, as_user(kNobody, kNobody));
      EXPECT_EQ(check.status, 1);
      EXPECT_EQ(
          check.out.rfind(said(changes ? said("romcalls.h is not up to date")
                                       : kCheckUpToDateButBroken),
                          0),
          0u)
          << check.out;
      const ToolRun keep = run({"--keep-notes"}, as_user(kNobody, kNobody));
      // With nothing to change the run succeeds in all four rows, as reading the file is all it
      // needs. With a change the same file is refused, and the bytes stay as they were either way.
      EXPECT_EQ(keep.status, changes ? 1 : 0);
      EXPECT_EQ(keep.out, said(changes ? row.refusal : up_to_date.out));
      EXPECT_EQ(keep.err, "");
      EXPECT_EQ(read_bytes(at("romcalls.h")), before);
      EXPECT_EQ(names(), kListAndInclude);
      // The plain run cannot write the file either, and says so first.
      if (row.mode == 0444 || row.owner != kNobody) {
        const ToolRun plain = run({}, as_user(kNobody, kNobody));
        EXPECT_EQ(plain.out, kCannotOpenOutput);
        EXPECT_EQ(read_bytes(at("romcalls.h")), before);
      }
    }
  }
}

TEST_F(EndToEnd, KeepNotesRunByAGroupMemberKeepsOwnerAndGroup) {
  if (const char* why = why_other_users_cannot_be_tried()) {
    GTEST_SKIP() << why;
  }
  // A team's folder and files: the runner writes them as a member of the
  // team.
  write_bytes(at("exec.inc"), keep_notes_list());
  // Together with the rights below, 0775, this lets the team's members create and rename files in
  // the folder without owning it.
  ASSERT_EQ(chown(folder_.c_str(), 0, kTeam), 0);
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_all |
                               fs::perms::others_read | fs::perms::others_exec);
  const std::string expected = expected_include("keep_notes_expected.h");
  struct Owner {
    const char* behaviour;
    int user;
    // A file made by the runner belongs to the runner, who cannot give it to a teammate, so that
    // owner survives just by writing into the old file. The runner's own file can be replaced,
    // because its owner comes out right and a member may give the new file the team's group.
    bool same_file;  // written in place: a rename could not keep the owner
  };
  for (const Owner& row :
       {Owner{"a teammate's file", kOwner, true},
        Owner{"the runner's file in the team's group", kNobody, false}}) {
    SCOPED_TRACE(row.behaviour);
    write_bytes(at("romcalls.h"), expected_include("keep_notes_old.h"));
    ASSERT_EQ(chown(at("romcalls.h").c_str(), row.user, kTeam), 0);
    // The group's right to write is what lets the runner change the teammate's file at all.
    ASSERT_EQ(chmod(at("romcalls.h").c_str(), 0664), 0);
    struct stat before;
    ASSERT_EQ(stat(at("romcalls.h").c_str(), &before), 0);
    const ToolRun result =
        run({"--keep-notes"}, as_user(kNobody, kNobody, kTeam));
    EXPECT_EQ(result.out,
              said(said(kProcessing) + kKeptOneAndOne + kKeepNotesChanges));
    EXPECT_EQ(read_bytes(at("romcalls.h")), expected);
    struct stat after;
    ASSERT_EQ(stat(at("romcalls.h").c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, static_cast<uid_t>(row.user));
    EXPECT_EQ(after.st_gid, static_cast<gid_t>(kTeam));
    // The mask drops the file type and keeps the set-id and sticky bits, so an extra bit of that
    // kind would fail as well.
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    // A rename needs both files to exist at once, so the new one cannot have the old inode number.
    // Equal numbers therefore mean writing in place, and different ones a replacement.
    EXPECT_EQ(after.st_ino == before.st_ino, row.same_file);
    EXPECT_EQ(names(), kListAndInclude);
  }
}

}  // namespace
}  // namespace end_to_end

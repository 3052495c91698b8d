#include "files/replacement_file.h"

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "test_folders.h"

namespace mkromcalls {
namespace {

namespace fs = std::filesystem;
using Found = ReplacementFile::Found;
using Outcome = ReplacementFile::Outcome;

class ReplacementFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing_support::make_test_folder("replace");
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path at(const char* name) const { return folder_ / name; }

  static void write_file(const fs::path& path, const std::string& bytes) {
    testing_support::write_bytes(path, bytes);
  }
  static std::string read_file(const fs::path& path) {
    return testing_support::read_bytes(path);
  }
  // The names in the folder, so that a stray temporary file shows.
  std::string names() const {
    std::vector<std::string> list;
    for (const auto& item : fs::directory_iterator(folder_)) {
      list.push_back(item.path().filename().string());
    }
    std::sort(list.begin(), list.end());
    std::string joined;
    for (const std::string& name : list) joined += name + " ";
    return joined;
  }

  static std::string read_current(ReplacementFile& replacement) {
    std::string bytes;
    char buffer[7];  // small, so that reads end inside the file
    for (std::ptrdiff_t size;
         (size = replacement.current().read(buffer, sizeof buffer)) > 0;) {
      bytes.append(buffer, static_cast<std::size_t>(size));
    }
    return bytes;
  }

  // Opens `path`, reads it, and writes `bytes` as its new version.
  static Found prepare(ReplacementFile& replacement, const fs::path& path,
                       const std::string& bytes) {
    const Found found = replacement.open(path.c_str());
    if (found != Found::kFile && found != Found::kNothing) return found;
    read_current(replacement);
    EXPECT_TRUE(replacement.start());
    EXPECT_TRUE(replacement.write(bytes.data(), bytes.size()));
    return found;
  }

  fs::path folder_;
};

struct stat status_of(const fs::path& path) {
  struct stat status = {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status;
}

TEST_F(ReplacementFileTest, TargetChangesOnlyAtTheCommit) {
  write_file(at("file"), "old content\n");
  ReplacementFile replacement;
  ASSERT_EQ(replacement.open(at("file").c_str()), Found::kFile);
  EXPECT_EQ(replacement.current_size(), 12u);
  EXPECT_EQ(read_current(replacement), "old content\n");
  ASSERT_TRUE(replacement.start());
  EXPECT_TRUE(replacement.write("new ", 4));
  // The first bytes differ: from here on there is a temporary file.
  const std::string temporary = replacement.temporary_path();
  EXPECT_EQ(fs::path(temporary).parent_path(), folder_);
  EXPECT_TRUE(
      is_temporary_name(fs::path(temporary).filename().string(), "file"));
  EXPECT_TRUE(replacement.write("content\n", 8));
  EXPECT_EQ(read_file(at("file")), "old content\n");
  const ino_t old_number = status_of(at("file")).st_ino;
  ASSERT_EQ(replacement.commit(), Outcome::kReplaced);
  EXPECT_EQ(read_file(at("file")), "new content\n");
  EXPECT_NE(status_of(at("file")).st_ino, old_number);
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_EQ(names(), "file ");
}

TEST_F(ReplacementFileTest, ANewVersionThatIsTheFileTouchesNothing) {
  // Larger than a block of the comparison, and handed over in pieces that
  // end anywhere.
  std::string content;
  for (int line = 0; line < 3000; ++line) {
    content += "line " + std::to_string(line) + "\r\n";
  }
  write_file(at("file"), content);
  const struct stat before = status_of(at("file"));
  const std::string folder_before = names();
  ReplacementFile replacement;
  ASSERT_EQ(replacement.open(at("file").c_str()), Found::kFile);
  ASSERT_TRUE(replacement.start());
  for (std::size_t at = 0; at < content.size(); at += 7001) {
    const std::string piece = content.substr(at, 7001);
    ASSERT_TRUE(replacement.write(piece.data(), piece.size()));
    EXPECT_TRUE(replacement.same_so_far());
    EXPECT_EQ(replacement.temporary_path(), "");
  }
  EXPECT_TRUE(replacement.up_to_date());
  EXPECT_EQ(replacement.commit(), Outcome::kUnchanged);
  const struct stat after = status_of(at("file"));
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
  EXPECT_EQ(names(), folder_before);
  EXPECT_EQ(read_file(at("file")), content);
}

TEST_F(ReplacementFileTest, FromItsFirstDifferenceTheNewVersionIsWritten) {
  std::string old;
  for (int line = 0; line < 3000; ++line) {
    old += "line " + std::to_string(line) + "\r\n";
  }
  const struct {
    const char* where;
    std::string version;
  } rows[] = {
      {"its first byte", "L" + old.substr(1)},
      {"past a block of the comparison",
       old.substr(0, 20000) + "changed" + old.substr(20007)},
      {"its last byte", old.substr(0, old.size() - 1) + "?"},
      {"shorter", old.substr(0, old.size() - 100)},
      {"longer", old + "one line more\r\n"},
      {"empty", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.where);
    write_file(at("file"), old);
    ReplacementFile replacement;
    ASSERT_EQ(replacement.open(at("file").c_str()), Found::kFile);
    ASSERT_TRUE(replacement.start());
    for (std::size_t at = 0; at < row.version.size(); at += 4096) {
      const std::string piece = row.version.substr(at, 4096);
      ASSERT_TRUE(replacement.write(piece.data(), piece.size()));
    }
    EXPECT_FALSE(replacement.up_to_date());
    EXPECT_EQ(replacement.commit(), Outcome::kReplaced);
    EXPECT_TRUE(read_file(at("file")) == row.version);
    EXPECT_EQ(names(), "file ");
  }
}

TEST_F(ReplacementFileTest, AVersionThatIsTheFileStillSeesASaveMeanwhile) {
  // Saved by a rename, in place or removed: a save of other bytes is a
  // change, and one of exactly the new version is none to refuse.
  const struct {
    const char* behaviour;
    const char* saved;  // null: removed
    Outcome outcome;
  } rows[] = {
      {"renamed over, the same bytes", "the same\n", Outcome::kUnchanged},
      {"renamed over, other bytes", "the same, and more\n", Outcome::kChanged},
      {"renamed over, as long but other", "the SAME\n", Outcome::kChanged},
      {"removed", nullptr, Outcome::kChanged},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.behaviour);
    write_file(at("file"), "the same\n");
    ReplacementFile replacement;
    ASSERT_EQ(replacement.open(at("file").c_str()), Found::kFile);
    ASSERT_TRUE(replacement.start());
    ASSERT_TRUE(replacement.write("the same\n", 9));
    if (row.saved != nullptr) {
      write_file(at("saved"), row.saved);
      fs::rename(at("saved"), at("file"));
    } else {
      fs::remove(at("file"));
    }
    EXPECT_FALSE(replacement.up_to_date());
    EXPECT_EQ(replacement.commit(), row.outcome);
    if (row.saved != nullptr) {
      EXPECT_EQ(read_file(at("file")), row.saved);
      EXPECT_EQ(names(), "file ");
    } else {
      EXPECT_EQ(names(), "");
    }
  }
}

TEST_F(ReplacementFileTest, ANewFileNeverTakesTheNameFromAnother) {
  using Purpose = ReplacementFile::Purpose;
  ReplacementFile created;
  ASSERT_EQ(created.open(at("copy").c_str(), Purpose::kCreate),
            Found::kNothing);
  ASSERT_TRUE(created.start());
  ASSERT_TRUE(created.write("ours\n", 5));
  EXPECT_EQ(created.commit(), Outcome::kReplaced);
  EXPECT_EQ(read_file(at("copy")), "ours\n");
  // Taken before: found so, whatever has the name.
  fs::create_symlink("nowhere", at("link"));
  for (const char* name : {"copy", "link"}) {
    ReplacementFile again;
    EXPECT_EQ(again.open(at(name).c_str(), Purpose::kCreate), Found::kNotAFile)
        << name;
  }
  // Taken while it was written, even by the same bytes: the other file
  // stays, and the new one goes.
  ReplacementFile late;
  ASSERT_EQ(late.open(at("late").c_str(), Purpose::kCreate), Found::kNothing);
  ASSERT_TRUE(late.start());
  ASSERT_TRUE(late.write("ours\n", 5));
  write_file(at("late"), "ours\n");
  EXPECT_EQ(late.commit(), Outcome::kChanged);
  EXPECT_EQ(names(), "copy late link ");
}

TEST_F(ReplacementFileTest, ANewVersionThatSomeoneElseWroteMeanwhileIsDone) {
  // A new version that differs from the file found, and that another
  // writer put in place while it was made: nothing to refuse, and the
  // temporary file goes.
  for (const bool file_before : {true, false}) {
    SCOPED_TRACE(file_before ? "over a file" : "where there was none");
    fs::remove(at("file"));
    if (file_before) write_file(at("file"), "old\n");
    ReplacementFile replacement;
    ASSERT_EQ(replacement.open(at("file").c_str()),
              file_before ? Found::kFile : Found::kNothing);
    ASSERT_TRUE(replacement.start());
    ASSERT_TRUE(replacement.write("new\n", 4));
    write_file(at("file"), "new\n");
    EXPECT_EQ(replacement.commit(), Outcome::kUnchanged);
    EXPECT_EQ(read_file(at("file")), "new\n");
    EXPECT_EQ(names(), "file ");
    // Other bytes are a change, as ever.
    ASSERT_EQ(replacement.open(at("file").c_str()), Found::kFile);
    ASSERT_TRUE(replacement.start());
    ASSERT_TRUE(replacement.write("newer\n", 6));
    write_file(at("file"), "newest\n");
    EXPECT_EQ(replacement.commit(), Outcome::kChanged);
    EXPECT_EQ(read_file(at("file")), "newest\n");
    EXPECT_EQ(names(), "file ");
  }
}

TEST_F(ReplacementFileTest, ToCompareOnlyNothingIsEverWritten) {
  write_file(at("file"), "old content\n");
  ASSERT_EQ(chmod(at("file").c_str(), 0444), 0);
  // A dead run's temporary file stays too: a check changes nothing.
  write_file(at(temporary_name("file", "abcdef").c_str()), "half");
  const std::string folder_before = names();
  ReplacementFile replacement;
  ASSERT_EQ(
      replacement.open(at("file").c_str(), ReplacementFile::Purpose::kCompare),
      Found::kFile);
  ASSERT_TRUE(replacement.start());
  ASSERT_TRUE(replacement.write("new content\n", 12));
  EXPECT_FALSE(replacement.same_so_far());
  EXPECT_FALSE(replacement.up_to_date());
  EXPECT_EQ(replacement.temporary_path(), "");
  EXPECT_EQ(names(), folder_before);
  EXPECT_EQ(read_file(at("file")), "old content\n");
}

TEST_F(ReplacementFileTest, DiscardOrDestructionLeavesTheTargetAsItWas) {
  write_file(at("file"), "old content\n");
  {
    ReplacementFile replacement;
    prepare(replacement, at("file"), "half");
    replacement.discard();
    EXPECT_EQ(replacement.temporary_path(), "");
  }
  {
    ReplacementFile replacement;
    prepare(replacement, at("file"), "half");
  }
  EXPECT_EQ(read_file(at("file")), "old content\n");
  EXPECT_EQ(names(), "file ");
}

TEST_F(ReplacementFileTest, MissingTargetIsCreatedWithTheModeOfANewFile) {
  ReplacementFile replacement;
  ASSERT_EQ(prepare(replacement, at("file"), "made\n"), Found::kNothing);
  ASSERT_EQ(replacement.commit(), Outcome::kReplaced);
  EXPECT_EQ(read_file(at("file")), "made\n");
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(status_of(at("file")).st_mode & 07777, 0666 & ~mask);
}

TEST_F(ReplacementFileTest, LinksStayLinksAndTheirFileIsReplaced) {
  fs::create_directory(at("elsewhere"));
  write_file(at("elsewhere") / "real", "old\n");
  fs::create_symlink("elsewhere/real", at("second"));
  fs::create_symlink("second", at("first"));  // a link to a link
  ReplacementFile replacement;
  ASSERT_EQ(prepare(replacement, at("first"), "new\n"), Found::kFile);
  // Beside the file replaced, so that the rename stays on one file system.
  EXPECT_EQ(fs::path(replacement.temporary_path()).parent_path(),
            at("elsewhere"));
  EXPECT_EQ(fs::path(replacement.folder()), at("elsewhere"));
  ASSERT_EQ(replacement.commit(), Outcome::kReplaced);
  EXPECT_TRUE(fs::is_symlink(at("first")));
  EXPECT_TRUE(fs::is_symlink(at("second")));
  EXPECT_EQ(read_file(at("elsewhere") / "real"), "new\n");
}

TEST_F(ReplacementFileTest, DanglingLinkGetsItsFile) {
  fs::create_symlink("real", at("link"));
  ReplacementFile replacement;
  ASSERT_EQ(prepare(replacement, at("link"), "new\n"), Found::kNothing);
  ASSERT_EQ(replacement.commit(), Outcome::kReplaced);
  EXPECT_TRUE(fs::is_symlink(at("link")));
  EXPECT_EQ(read_file(at("real")), "new\n");
}

TEST_F(ReplacementFileTest, PermissionsOfTheReplacedFileAreKept) {
  for (const mode_t mode : {0640, 0600, 0604, 0755}) {
    SCOPED_TRACE(mode);
    write_file(at("file"), "old\n");
    chmod(at("file").c_str(), mode);
    ReplacementFile replacement;
    prepare(replacement, at("file"), "new\n");
    // The notes are no one else's to read while they are written.
    EXPECT_EQ(status_of(replacement.temporary_path()).st_mode & 07777, 0600u);
    ASSERT_EQ(replacement.commit(), Outcome::kReplaced);
    EXPECT_EQ(status_of(at("file")).st_mode & 07777, mode);
  }
}

TEST_F(ReplacementFileTest, OnlyPlainFilesAreReplaced) {
  fs::create_directory(at("folder"));
  fs::create_symlink("a", at("b"));
  fs::create_symlink("b", at("a"));  // a loop of links
  ReplacementFile replacement;
  EXPECT_EQ(replacement.open(at("folder").c_str()), Found::kNotAFile);
  EXPECT_EQ(replacement.open("/dev/null"), Found::kNotAFile);
  EXPECT_EQ(replacement.open(at("a").c_str()), Found::kNotAFile);
  ASSERT_EQ(mkfifo(at("fifo").c_str(), 0600), 0);
  EXPECT_EQ(replacement.open(at("fifo").c_str()), Found::kNotAFile);
  // Nothing there yet, but no folder to make it in either.
  EXPECT_EQ(replacement.open((folder_ / "missing" / "file").c_str()),
            Found::kNothing);
  EXPECT_FALSE(replacement.start());
  EXPECT_EQ(names(), "a b fifo folder ");
}

// A limit on the size of the files this process writes, while it lives:
// writes past it fail for real, as on a full disk, with SIGXFSZ ignored.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes)
      : saved_handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    set_ = getrlimit(RLIMIT_FSIZE, &saved_) == 0;
    rlimit small = saved_;
    small.rlim_cur = bytes;
    set_ = set_ && setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    if (set_) setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, saved_handler_);
  }

  /// False when the limit could not be set.
  bool set() const { return set_; }

 private:
  void (*saved_handler_)(int);
  rlimit saved_{};
  bool set_ = false;
};

TEST_F(ReplacementFileTest, FailedWriteIsNeverCommitted) {
  write_file(at("file"), "old\n");
  ReplacementFile replacement;
  bool begun = false;
  bool written = false;
  Outcome outcome = Outcome::kReplaced;
  {
    const FileSizeLimit limit(16);
    ASSERT_TRUE(limit.set());
    begun = replacement.open(at("file").c_str()) == Found::kFile &&
            replacement.start();
    const std::string bytes(64, 'n');
    written = begun && replacement.write(bytes.data(), bytes.size());
    if (begun) outcome = replacement.commit();
  }
  ASSERT_TRUE(begun);
  EXPECT_FALSE(written);
  EXPECT_EQ(outcome, Outcome::kWriteFailed);
  EXPECT_EQ(read_file(at("file")), "old\n");
  EXPECT_EQ(names(), "file ");
}

struct ChangeCase {
  const char* behaviour;
  std::function<void(const fs::path& file)> change;
  const char* left;  // what the file holds afterwards, or null: no file
};

TEST_F(ReplacementFileTest, FileChangedAfterItWasReadIsNeverReplaced) {
  const ChangeCase cases[] = {
      {"saved in place",
       [](const fs::path& file) { write_file(file, "old\nand a note\n"); },
       "old\nand a note\n"},
      {"saved by a rename",
       [](const fs::path& file) {
         write_file(file.string() + ".swp", "theirs\n");
         fs::rename(file.string() + ".swp", file);
       },
       "theirs\n"},
      {"same size, later time",
       [](const fs::path& file) {
         std::fstream(file, std::ios::in | std::ios::out | std::ios::binary)
             << "OLD";
         const timespec later[2] = {{0, UTIME_OMIT}, {2'000'000'000, 0}};
         utimensat(AT_FDCWD, file.c_str(), later, 0);
       },
       "OLD\n"},
      {"removed", [](const fs::path& file) { fs::remove(file); }, nullptr},
      {"given a second name",
       [](const fs::path& file) {
         fs::create_hard_link(file, file.string() + "2");
       },
       "old\n"},
  };
  for (const bool before_the_commit : {false, true}) {
    for (const ChangeCase& row : cases) {
      SCOPED_TRACE(std::string(row.behaviour) + (before_the_commit
                                                     ? ", before the commit"
                                                     : ", while read"));
      fs::remove_all(folder_);
      fs::create_directories(folder_);
      write_file(at("file"), "old\n");
      ReplacementFile replacement;
      ASSERT_EQ(replacement.open(at("file").c_str()), Found::kFile);
      if (!before_the_commit) row.change(at("file"));
      read_current(replacement);
      if (!before_the_commit) {
        EXPECT_FALSE(replacement.unchanged());
        continue;
      }
      EXPECT_TRUE(replacement.unchanged());
      ASSERT_TRUE(replacement.start());
      replacement.write("new\n", 4);
      row.change(at("file"));
      EXPECT_EQ(replacement.commit(), Outcome::kChanged);
      if (row.left == nullptr) {
        EXPECT_FALSE(fs::exists(at("file")));
      } else {
        EXPECT_EQ(read_file(at("file")), row.left);
      }
      EXPECT_EQ(replacement.temporary_path(), "");
      for (const auto& item : fs::directory_iterator(folder_)) {
        EXPECT_FALSE(
            is_temporary_name(item.path().filename().string(), "file"));
      }
    }
  }
}

TEST_F(ReplacementFileTest, FileMadeMeanwhileIsNeverReplaced) {
  ReplacementFile replacement;
  ASSERT_EQ(prepare(replacement, at("file"), "new\n"), Found::kNothing);
  write_file(at("file"), "theirs\n");
  EXPECT_EQ(replacement.commit(), Outcome::kChanged);
  EXPECT_EQ(read_file(at("file")), "theirs\n");
  EXPECT_EQ(names(), "file ");
}

TEST_F(ReplacementFileTest, DeadRunsFilesGoLiveRunsStay) {
  write_file(at("file"), "old\n");
  // A live run's, locked as every run locks its own.
  ReplacementFile live;
  ASSERT_EQ(prepare(live, at("file"), "theirs\n"), Found::kFile);
  const std::string live_name =
      fs::path(live.temporary_path()).filename().string();
  EXPECT_EQ(live_name.rfind("file.mkromcalls-new-", 0), 0u) << live_name;
  // Dead runs' files: nobody holds them.
  write_file(at("file.mkromcalls-new-deadaa"), "half\n");
  write_file(at("file.mkromcalls-new-deadbb"), "");
  // Names that only look like one stay: a person's copies among them,
  // under names older versions used too, and one with a second name.
  const char* const persons[] = {"file.mkromcalls-new-DEADCC",
                                 "other.mkromcalls-new-deaddd",
                                 "file.new-backup",
                                 "file.new-abcdef",
                                 "file.saved-abcdef",
                                 "file.mkromcalls-new-ab",
                                 "file.mkromcalls-new-abcdefg",
                                 "file.mkromcalls-new-linked"};
  for (const char* name : persons) write_file(at(name), "a person's\n");
  fs::create_hard_link(at("file.mkromcalls-new-linked"), at("linked"));
  // And no plain file at all: a FIFO of that name, which the sweep must not
  // even open for long.
  ASSERT_EQ(mkfifo(at("file.mkromcalls-new-fifoaa").c_str(), 0600), 0);

  ReplacementFile replacement;
  ASSERT_EQ(prepare(replacement, at("file"), "new\n"), Found::kFile);
  EXPECT_TRUE(fs::exists(at(live_name.c_str())));
  EXPECT_FALSE(fs::exists(at("file.mkromcalls-new-deadaa")));
  EXPECT_FALSE(fs::exists(at("file.mkromcalls-new-deadbb")));
  for (const char* name : persons) {
    EXPECT_EQ(read_file(at(name)), "a person's\n") << name;
  }
  ASSERT_EQ(replacement.commit(), Outcome::kReplaced);
  // The live run finds its file still there, and the file changed under it.
  EXPECT_EQ(live.commit(), Outcome::kChanged);
  EXPECT_EQ(read_file(at("file")), "new\n");
  EXPECT_TRUE(fs::is_fifo(at("file.mkromcalls-new-fifoaa")));
  EXPECT_EQ(names(),
            "file file.mkromcalls-new-DEADCC file.mkromcalls-new-ab "
            "file.mkromcalls-new-abcdefg file.mkromcalls-new-fifoaa "
            "file.mkromcalls-new-linked file.new-abcdef file.new-backup "
            "file.saved-abcdef linked other.mkromcalls-new-deaddd ");
}

TEST_F(ReplacementFileTest, CopyLeftByAnInterruptedWriteStopsTheNextRun) {
  write_file(at("file"), "half written\n");
  write_file(at("file.mkromcalls-saved-abcdef"), "complete\n");
  ReplacementFile replacement;
  EXPECT_EQ(replacement.open(at("file").c_str()), Found::kCopyLeft);
  EXPECT_EQ(fs::path(replacement.copy_path()),
            at("file.mkromcalls-saved-abcdef"));
  // While a live run holds its copy, it is writing the file right now.
  const int held = open(at("file.mkromcalls-saved-abcdef").c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  EXPECT_EQ(replacement.open(at("file").c_str()), Found::kBusy);
  close(held);
  EXPECT_EQ(read_file(at("file.mkromcalls-saved-abcdef")), "complete\n");
  EXPECT_EQ(read_file(at("file")), "half written\n");
}

struct InPlaceCase {
  const char* behaviour;
  std::function<bool(const fs::path& file)> make;  // false: cannot here
};

TEST_F(ReplacementFileTest, FileThatARenameWouldChangeIsWrittenInPlace) {
  const InPlaceCase cases[] = {
      {"a second hard link",
       [](const fs::path& file) {
         fs::create_hard_link(file, file.string() + ".link");
         return true;
       }},
      {"an extended attribute",
       [](const fs::path& file) {
         return setxattr(file.c_str(), "user.note", "mine", 4, 0) == 0;
       }},
  };
  for (const InPlaceCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    write_file(at("file"), std::string(100, 'o'));
    chmod(at("file").c_str(), 0640);
    if (!row.make(at("file"))) {
      std::printf("not tried here: %s\n", row.behaviour);
      continue;
    }
    const struct stat before = status_of(at("file"));
    char before_value[8] = {};
    const ssize_t before_size = getxattr(at("file").c_str(), "user.note",
                                         before_value, sizeof before_value);
    ReplacementFile replacement;
    ASSERT_EQ(prepare(replacement, at("file"), "new\n"), Found::kFile);
    ASSERT_EQ(replacement.commit(), Outcome::kWrittenInPlace);
    const struct stat after = status_of(at("file"));
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(read_file(at("file")), "new\n");
    if (fs::exists(at("file.link"))) {
      EXPECT_EQ(read_file(at("file.link")), "new\n");
    }
    // What the file had, it has still.
    char value[8] = {};
    EXPECT_EQ(getxattr(at("file").c_str(), "user.note", value, sizeof value),
              before_size);
    EXPECT_STREQ(value, before_value);
    for (const auto& item : fs::directory_iterator(folder_)) {
      const std::string name = item.path().filename().string();
      EXPECT_FALSE(is_temporary_name(name, "file") ||
                   is_copy_name(name, "file"))
          << name;
    }
  }
}

TEST_F(ReplacementFileTest, FailedWriteInPlaceKeepsTheCompleteCopy) {
  write_file(at("file"), "old\n");
  fs::create_hard_link(at("file"), at("link"));
  const std::string bytes(std::size_t{64} * 1024, 'n');
  ReplacementFile replacement;
  ASSERT_EQ(prepare(replacement, at("file"), bytes), Found::kFile);
  // The new version is written; the file itself may not grow past 4 KiB.
  Outcome outcome = Outcome::kReplaced;
  {
    const FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.set());
    outcome = replacement.commit();
  }
  ASSERT_EQ(outcome, Outcome::kInPlaceFailed);
  ASSERT_FALSE(replacement.copy_path().empty());
  EXPECT_TRUE(is_copy_name(
      fs::path(replacement.copy_path()).filename().string(), "file"));
  EXPECT_TRUE(read_file(replacement.copy_path()) == bytes);
  // The next run leaves both alone and says where the copy is.
  ReplacementFile next;
  EXPECT_EQ(next.open(at("file").c_str()), Found::kCopyLeft);
  EXPECT_EQ(next.copy_path(), replacement.copy_path());
}

TEST_F(ReplacementFileTest, OwnerAndGroupOfAnotherUsersFileAreKept) {
  if (geteuid() != 0) GTEST_SKIP() << "only a superuser can give files away";
  write_file(at("file"), "old\n");
  ASSERT_EQ(chown(at("file").c_str(), 65534, 65534), 0);
  chmod(at("file").c_str(), 02640);  // set-group-ID, to see it survive
  const ino_t old_number = status_of(at("file")).st_ino;
  ReplacementFile replacement;
  ASSERT_EQ(prepare(replacement, at("file"), "new\n"), Found::kFile);
  ASSERT_EQ(replacement.commit(), Outcome::kReplaced);
  const struct stat after = status_of(at("file"));
  EXPECT_NE(after.st_ino, old_number);
  EXPECT_EQ(after.st_uid, 65534u);
  EXPECT_EQ(after.st_gid, 65534u);
  EXPECT_EQ(after.st_mode & 07777, 02640u);
}

}  // namespace
}  // namespace mkromcalls

// ReplacementFile where something happens meanwhile: a failed write, a
// save by someone else, a dead run's files, a copy left by a write in
// place, and files a rename would change.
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

#include "files/replacement_file_fixture.h"
#include "test_folders.h"

namespace mkromcalls {
namespace {

namespace fs = std::filesystem;
using Found = ReplacementFile::Found;
using Outcome = ReplacementFile::Outcome;
using testing_support::ReplacementFileTest;
using testing_support::status_of;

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

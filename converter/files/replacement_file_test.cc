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

}  // namespace
}  // namespace mkromcalls

/*
 * Runs ReplacementFile on real files, in a folder that each test gets for itself. The path under
 * test is begin, which opens a temporary file beside the target, then write, then commit, which
 * renames it over the target, or discard, which removes it. Outcomes are judged from outside: by
 * the target's bytes, its links and permission bits, and the names left in the folder.
 */
#include "replacement_file.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace mkromcalls {
namespace {

namespace fs = std::filesystem;

class ReplacementFileTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // The random number keeps this folder apart from one that another run of the same test is
    // using or has left behind.
    folder_ = fs::temp_directory_path() /
              ("mkromcalls_replace_" + std::string(test->name()) + "_" +
               std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
  }
  // Runs after a failed ASSERT too, since that only returns from the test body.
  void TearDown() override { fs::remove_all(folder_); }

  fs::path at(const char* name) const { return folder_ / name; }

  // The stream is a temporary object, so the file is flushed and closed when the statement ends,
  // before anything reads it.
  static void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, so a missing target shows as a mismatch
  // of bytes.
  static std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The names in the folder, so that a stray temporary file shows.
  std::string names() const {
    // Each name is followed by a space, and the order is whatever the directory gives: only a
    // listing of one name can be compared as text.
    std::string list;
    for (const auto& item : fs::directory_iterator(folder_)) {
      list += item.path().filename().string() + " ";
    }
    return list;
  }

  fs::path folder_;
};

TEST_F(ReplacementFileTest, TargetChangesOnlyAtTheCommit) {
  write_file(at("file"), "old content\n");
  ReplacementFile replacement;
  ASSERT_TRUE(replacement.begin(at("file").c_str()));
  // Copied before the commit, which clears the path, so that the name can still be looked up
  // afterwards.
  const std::string temporary = replacement.temporary_path();
  EXPECT_EQ(fs::path(temporary).parent_path(), folder_);
  EXPECT_TRUE(replacement.write("new ", 4));
  EXPECT_TRUE(replacement.write("content\n", 8));
  EXPECT_EQ(read_file(at("file")), "old content\n");
  ASSERT_TRUE(replacement.commit());
  EXPECT_EQ(read_file(at("file")), "new content\n");
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_EQ(names(), "file ");
}

TEST_F(ReplacementFileTest, NewVersionHasItsOwnLength) {
  // Room may be taken for a version as long as the old one: a shorter one
  // must not keep any of it, a longer one must have all of its bytes.
  for (const std::size_t size : {std::size_t{0}, std::size_t{10},
                                 std::size_t{5000}, std::size_t{300000}}) {
    SCOPED_TRACE(size);
    write_file(at("file"), std::string(5000, 'o'));
    ReplacementFile replacement;
    ASSERT_TRUE(replacement.begin(at("file").c_str()));
    const std::string bytes(size, 'n');
    ASSERT_TRUE(replacement.write(bytes.data(), bytes.size()));
    ASSERT_TRUE(replacement.commit());
    EXPECT_EQ(fs::file_size(at("file")), size);
    EXPECT_TRUE(read_file(at("file")) == bytes);
  }
}

TEST_F(ReplacementFileTest, DiscardOrDestructionLeavesTheTargetAsItWas) {
  write_file(at("file"), "old content\n");
  {
    ReplacementFile replacement;
    ASSERT_TRUE(replacement.begin(at("file").c_str()));
    replacement.write("half", 4);
    replacement.discard();
    EXPECT_EQ(replacement.temporary_path(), "");
  }
  {
    // Neither commit nor discard is called here: leaving the block runs the destructor, which has
    // to remove the temporary file.
    ReplacementFile replacement;
    ASSERT_TRUE(replacement.begin(at("file").c_str()));
    replacement.write("half", 4);
  }
  EXPECT_EQ(read_file(at("file")), "old content\n");
  EXPECT_EQ(names(), "file ");
}

TEST_F(ReplacementFileTest, MissingTargetIsCreated) {
  ReplacementFile replacement;
  ASSERT_TRUE(replacement.begin(at("file").c_str()));
  replacement.write("made\n", 5);
  ASSERT_TRUE(replacement.commit());
  EXPECT_EQ(read_file(at("file")), "made\n");
}

TEST_F(ReplacementFileTest, LinksStayLinksAndTheirFileIsReplaced) {
  fs::create_directory(at("elsewhere"));
  write_file(at("elsewhere") / "real", "old\n");
  fs::create_symlink("elsewhere/real", at("second"));
  // Relative links count from the folder that holds them: first leads to folder_/second, and that
  // to folder_/elsewhere/real.
  fs::create_symlink("second", at("first"));  // a link to a link
  ReplacementFile replacement;
  ASSERT_TRUE(replacement.begin(at("first").c_str()));
  // Beside the file replaced, so that the rename stays on one file system.
  EXPECT_EQ(fs::path(replacement.temporary_path()).parent_path(),
            at("elsewhere"));
  replacement.write("new\n", 4);
  ASSERT_TRUE(replacement.commit());
  // A rename onto the path as given would have put a plain file in the place of the link.
  EXPECT_TRUE(fs::is_symlink(at("first")));
  EXPECT_TRUE(fs::is_symlink(at("second")));
  EXPECT_EQ(read_file(at("elsewhere") / "real"), "new\n");
}

TEST_F(ReplacementFileTest, DanglingLinkGetsItsFile) {
  fs::create_symlink("real", at("link"));
  ReplacementFile replacement;
  ASSERT_TRUE(replacement.begin(at("link").c_str()));
  replacement.write("new\n", 4);
  ASSERT_TRUE(replacement.commit());
  EXPECT_TRUE(fs::is_symlink(at("link")));
  EXPECT_EQ(read_file(at("real")), "new\n");
}

TEST_F(ReplacementFileTest, PermissionsOfTheReplacedFileAreKept) {
  write_file(at("file"), "old\n");
  // A file created with 0666 under a umask of 022 has 0644, so 0640 has to come from the old file.
  chmod(at("file").c_str(), 0640);
  ReplacementFile replacement;
  ASSERT_TRUE(replacement.begin(at("file").c_str()));
  replacement.write("new\n", 4);
  ASSERT_TRUE(replacement.commit());
  struct stat status;
  ASSERT_EQ(stat(at("file").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(ReplacementFileTest, OnlyPlainFilesAreReplaced) {
  fs::create_directory(at("folder"));
  fs::create_symlink("a", at("b"));
  fs::create_symlink("b", at("a"));  // a loop of links
  ReplacementFile replacement;
  EXPECT_FALSE(replacement.begin(at("folder").c_str()));
  EXPECT_FALSE(replacement.begin("/dev/null"));
  EXPECT_FALSE(replacement.begin(at("a").c_str()));
  // A missing target is allowed, so this is refused only when the temporary file cannot be created
  // in a folder that does not exist.
  EXPECT_FALSE(replacement.begin((folder_ / "missing" / "file").c_str()));
  // Only the length is compared, as the order of the names is not fixed; a stray temporary file
  // would make the listing longer.
  EXPECT_EQ(names().size(), std::string("folder b a ").size());
}

TEST_F(ReplacementFileTest, FailedWriteIsNeverCommitted) {
  write_file(at("file"), "old\n");
  // A file-size limit makes the writes fail for real, as a full disk would.
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process; once it is ignored, the write past the limit returns an
  // error instead.
  void (*const saved_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, so it can be raised again without privileges. Of the 64 bytes
  // below at most 16 fit, and the next write fails.
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ReplacementFile replacement;
  // Results are stored and checked only after the limit and the handler are restored: an ASSERT
  // that failed here would leave both changed for later tests.
  const bool begun = replacement.begin(at("file").c_str());
  const std::string bytes(64, 'n');
  const bool written = begun && replacement.write(bytes.data(), bytes.size());
  const bool committed = begun && replacement.commit();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, saved_handler);
  ASSERT_TRUE(begun);
  EXPECT_FALSE(written);
  EXPECT_FALSE(committed);
  EXPECT_EQ(read_file(at("file")), "old\n");
  EXPECT_EQ(names(), "file ");
}

}  // namespace
}  // namespace mkromcalls

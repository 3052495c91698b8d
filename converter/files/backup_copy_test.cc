/*
 * Checks the naming of backup copies on plain lists of names, then the copying itself on real
 * files. The naming tests touch no disk, since `next_copy_name` works from the list alone. The
 * others share a fixture whose folder is removed after each test, and they compare both the
 * returned path and what the folder then holds.
 */
#include "files/backup_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_folders.h"

namespace mkromcalls {
namespace {

namespace fs = std::filesystem;
using testing_support::make_test_folder;
using testing_support::read_bytes;
using testing_support::write_bytes;

TEST(BackupCopyNames, SimpleFirstThenOneMoreThanTheHighestNumber) {
  // In the last row no name but `f~` counts: a leading zero, a letter, another base, no closing
  // tilde, no digit, and ten digits where nine is the most. The highest number stays 0, so the
  // next is 1.
  const struct {
    const char* behaviour;
    std::vector<std::string> names;
    const char* next;
  } rows[] = {
      {"an empty folder", {}, "f~"},
      {"others' names only", {"f", "g~", "f.bak"}, "f~"},
      {"a numbered copy but no simple one", {"f.~7~"}, "f~"},
      {"the simple copy taken", {"f", "f~"}, "f.~1~"},
      {"after the highest, gaps left", {"f~", "f.~3~", "f.~1~"}, "f.~4~"},
      {"not copies of f",
       {"f~", "f.~01~", "f.~x~", "g.~5~", "f.~2", "f.~~", "f.~9999999999~"},
       "f.~1~"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.behaviour);
    EXPECT_EQ(next_copy_name("f", row.names), row.next);
  }
}

class BackupCopyTest : public testing::Test {
 protected:
  void SetUp() override { folder_ = make_test_folder("backup"); }
  void TearDown() override { fs::remove_all(folder_); }
  std::string at(const char* name) const { return (folder_ / name).string(); }
  std::vector<std::string> names() const {
    std::vector<std::string> list;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      list.push_back(entry.path().filename().string());
    }
    // A directory iterator gives no fixed order. Sorted, `file.~1~` comes before `file~`, as '.'
    // is less than '~'.
    std::sort(list.begin(), list.end());
    return list;
  }

  fs::path folder_;
};

TEST_F(BackupCopyTest, CopiesEveryByteAndNeverReplacesAnOlderCopy) {
  // Larger than a block, with every byte value, CRs and an end-of-file byte.
  std::string bytes;
  // With blocks of 65536 bytes this takes three full blocks and 3392 bytes more. As 7 and 256
  // share no factor, each run of 256 bytes holds every value once.
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7 % 256);
  write_bytes(at("file"), bytes);
  EXPECT_EQ(keep_copy(at("file")), at("file~"));
  EXPECT_TRUE(read_bytes(at("file~")) == bytes);

  write_bytes(at("file"), "newer\r\n");
  EXPECT_EQ(keep_copy(at("file")), at("file.~1~"));
  write_bytes(at("file"), "newest\r\n");
  EXPECT_EQ(keep_copy(at("file")), at("file.~2~"));
  EXPECT_TRUE(read_bytes(at("file~")) == bytes);
  EXPECT_EQ(read_bytes(at("file.~1~")), "newer\r\n");
  EXPECT_EQ(read_bytes(at("file.~2~")), "newest\r\n");
  EXPECT_EQ(read_bytes(at("file")), "newest\r\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"file", "file.~1~", "file.~2~",
                                               "file~"}));
}

TEST_F(BackupCopyTest, ANameTakenByAnythingIsPassedOver) {
  write_bytes(at("file"), "notes\r\n");
  // A link to the file itself, a dangling link, a folder: each stays as it
  // is, and the copy takes the next name.
  fs::create_hard_link(at("file"), at("file~"));
  // `file~` is in the listing, so the simple name is taken, and with no numbered copy yet the
  // number is 0 + 1.
  EXPECT_EQ(keep_copy(at("file")), at("file.~1~"));
  fs::create_symlink("nowhere", at("file.~2~"));
  fs::create_directory(at("file.~3~"));
  // The highest number is now 3, held by the folder.
  EXPECT_EQ(keep_copy(at("file")), at("file.~4~"));
  EXPECT_EQ(read_bytes(at("file.~1~")), "notes\r\n");
  EXPECT_EQ(read_bytes(at("file.~4~")), "notes\r\n");
  EXPECT_TRUE(fs::is_symlink(at("file.~2~")));
  EXPECT_TRUE(fs::is_directory(at("file.~3~")));
  // Still two names for one file: `file~` was not replaced by a copy.
  EXPECT_EQ(fs::hard_link_count(at("file")), 2u);
}

TEST_F(BackupCopyTest, NoFileNoCopy) {
  EXPECT_EQ(keep_copy(at("missing")), std::nullopt);
  EXPECT_EQ(names(), std::vector<std::string>{});
  EXPECT_EQ(keep_copy(at("no folder/file")), std::nullopt);
}

}  // namespace
}  // namespace mkromcalls

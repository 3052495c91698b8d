#include "backup_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_folders.h"

namespace mkromcalls {
namespace {

namespace fs = std::filesystem;
using testing_support::make_test_folder;
using testing_support::read_bytes;
using testing_support::write_bytes;

class BackupCopyTest : public testing::Test {
 protected:
  void SetUp() override { folder_ = make_test_folder("backup"); }
  void TearDown() override { fs::remove_all(folder_); }
  std::string at(const char* name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

TEST_F(BackupCopyTest, CopiesEveryByteAndReplacesAnOlderCopyWhole) {
  // Larger than a block, with every byte value, CRs and an end-of-file byte.
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7 % 256);
  write_bytes(at("file"), bytes);
  ASSERT_TRUE(keep_copy(at("file").c_str(), at("file~").c_str()));
  EXPECT_TRUE(read_bytes(at("file~")) == bytes);

  write_bytes(at("file"), "newer\r\n");
  ASSERT_TRUE(keep_copy(at("file").c_str(), at("file~").c_str()));
  EXPECT_EQ(read_bytes(at("file~")), "newer\r\n");
  EXPECT_EQ(read_bytes(at("file")), "newer\r\n");
  // Nothing but the file and its copy.
  int names = 0;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    (void)entry;
    ++names;
  }
  EXPECT_EQ(names, 2);
}

TEST_F(BackupCopyTest, RefusesWhereNoTrueCopyCanBeMade) {
  write_bytes(at("file"), "notes\r\n");
  // No file to copy.
  EXPECT_FALSE(keep_copy(at("missing").c_str(), at("missing~").c_str()));
  EXPECT_FALSE(fs::exists(at("missing~")));
  // The copy's name leads to the file itself: it would be emptied with it.
  fs::create_hard_link(at("file"), at("file~"));
  EXPECT_FALSE(keep_copy(at("file").c_str(), at("file~").c_str()));
  fs::remove(at("file~"));
  fs::create_symlink("file", at("file~"));
  EXPECT_FALSE(keep_copy(at("file").c_str(), at("file~").c_str()));
  fs::remove(at("file~"));
  // A folder of that name.
  fs::create_directory(at("file~"));
  EXPECT_FALSE(keep_copy(at("file").c_str(), at("file~").c_str()));
  EXPECT_EQ(read_bytes(at("file")), "notes\r\n");
}

}  // namespace
}  // namespace mkromcalls

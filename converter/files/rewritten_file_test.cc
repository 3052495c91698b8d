#include "files/rewritten_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "test_folders.h"

namespace mkromcalls {
namespace {

namespace fs = std::filesystem;
using testing_support::read_bytes;
using testing_support::write_bytes;

class RewrittenFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing_support::make_test_folder("rewritten");
    path_ = (folder_ / "romcalls.h").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Writes `bytes` as the new version, in pieces of `piece` bytes.
  bool rewrite(const std::string& bytes, std::size_t piece = 7) {
    RewrittenFile file;
    if (!file.open(path_.c_str())) return false;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      if (!file.write(bytes.data() + at, std::min(piece, bytes.size() - at))) {
        return false;
      }
    }
    return file.close();
  }

  fs::path folder_;
  std::string path_;
};

// A new version of `size` bytes, large enough for several comparisons.
std::string version(std::size_t size, char fill = 'a') {
  std::string bytes(size, fill);
  for (std::size_t at = 0; at < size; at += 61) bytes[at] = '\n';
  return bytes;
}

TEST_F(RewrittenFileTest, EndsAsTheNewVersionWhateverStoodThere) {
  const std::string longer = version(200000);
  std::string changed = longer;
  changed[150000] = 'X';
  std::string changed_first = longer;
  changed_first[0] = 'X';
  const struct {
    const char* behaviour;
    std::string old_bytes;
    std::string new_bytes;
  } cases[] = {
      {"the same", longer, longer},
      {"one byte other, deep in it", changed, longer},
      {"the first byte other", changed_first, longer},
      {"the old a start of the new", longer.substr(0, 100000), longer},
      {"the new a start of the old", longer, longer.substr(0, 100000)},
      {"the new empty", longer, ""},
      {"the old empty", "", longer},
      {"nothing alike", version(70000, 'b'), longer},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.behaviour);
    write_bytes(path_, row.old_bytes);
    EXPECT_TRUE(rewrite(row.new_bytes));
    EXPECT_TRUE(read_bytes(path_) == row.new_bytes);
  }
}

TEST_F(RewrittenFileTest, CreatesTheFileWhereThereIsNone) {
  EXPECT_TRUE(rewrite("A\r\n"));
  EXPECT_EQ(read_bytes(path_), "A\r\n");
}

TEST_F(RewrittenFileTest, WhileWrittenHoldsAStartOfTheNewVersion) {
  const std::string old_bytes = version(100000, 'b');
  const std::string new_bytes = version(100000);
  write_bytes(path_, old_bytes);
  RewrittenFile file;
  ASSERT_TRUE(file.open(path_.c_str()));
  ASSERT_TRUE(file.write(new_bytes.data(), 30000));
  // Cut where it differed: no byte of the old version stays past what
  // was written.
  EXPECT_TRUE(read_bytes(path_) == new_bytes.substr(0, 30000));
  ASSERT_TRUE(file.write(new_bytes.data() + 30000, new_bytes.size() - 30000));
  EXPECT_TRUE(file.close());
  EXPECT_TRUE(read_bytes(path_) == new_bytes);
}

TEST_F(RewrittenFileTest, TheSameBytesAreMarkedWrittenNow) {
  const std::string bytes = version(100000);
  write_bytes(path_, bytes);
  // A day ago, for its content and for its last reading.
  const auto day_ago =
      fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(path_, day_ago);
  struct stat before;
  ASSERT_EQ(stat(path_.c_str(), &before), 0);
  ASSERT_TRUE(rewrite(bytes));
  EXPECT_GT(fs::last_write_time(path_), day_ago + std::chrono::hours(23));
  struct stat after;
  ASSERT_EQ(stat(path_.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_TRUE(read_bytes(path_) == bytes);
}

TEST_F(RewrittenFileTest, WhatIsNoPlainFileIsOpenedAsBefore) {
  // A folder of that name can be neither written in place nor emptied.
  fs::create_directory(path_);
  RewrittenFile file;
  EXPECT_FALSE(file.open(path_.c_str()));
  EXPECT_FALSE(file.out_of_memory());
}

}  // namespace
}  // namespace mkromcalls

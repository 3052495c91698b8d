/*
 * Checks that identities follow the file and not its name, and that stamps show a change to it.
 * Links and other spellings of a path must give equal identities, whether asked by path or by
 * stream. Stamps are compared first as plain values, one field at a time, then on a real file that
 * is rewritten, replaced and linked in turn.
 */
#include "files/file_identity.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_folders.h"

namespace mkromcalls {
namespace {

namespace fs = std::filesystem;

class FileIdentityTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing_support::make_test_folder("identity");
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string path(const char* name) const { return (folder_ / name).string(); }
  static void write_file(const std::string& path, const std::string& bytes) {
    testing_support::write_bytes(path, bytes);
  }

  fs::path folder_;
};

TEST_F(FileIdentityTest, EveryNameOfOneFileIsThatFile) {
  write_file(path("a"), "a");
  // The same content as `a`, so that only the identity can tell the two apart.
  write_file(path("b"), "a");
  fs::create_hard_link(path("a"), path("hard"));
  // The target is relative to the link's own folder, so it names the `a` beside it.
  fs::create_symlink("a", path("soft"));
  const std::optional<FileIdentity> a = identity_of(path("a").c_str());
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(identity_of(path("hard").c_str()), a);
  EXPECT_EQ(identity_of(path("soft").c_str()), a);
  EXPECT_EQ(identity_of((folder_ / "." / "a").string().c_str()), a);
  EXPECT_NE(identity_of(path("b").c_str()), a);
  EXPECT_FALSE(identity_of(path("missing").c_str()).has_value());
  std::FILE* const stream = std::fopen(path("soft").c_str(), "rb");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(identity_of(stream), a);
  std::fclose(stream);
}

TEST(FileStamp, StampsThatDifferInAnyOnePartAreDifferent) {
  // A write moves the change time too on this kernel, so only stamps made
  // by hand can differ in the size or the modification time alone.
  const FileStamp stamp{{3, 7}, 100, 1'000'000'123, 1'000'000'456};
  // Each check below starts again from a fresh copy, so exactly one field differs at a time.
  FileStamp other = stamp;
  EXPECT_EQ(other, stamp);
  other.size = 101;
  EXPECT_NE(other, stamp);
  other = stamp;
  other.modified += 1;
  EXPECT_NE(other, stamp);
  other = stamp;
  other.changed += 1;
  EXPECT_NE(other, stamp);
  other = stamp;
  other.identity.file += 1;
  EXPECT_NE(other, stamp);
  other = stamp;
  other.identity.volume += 1;
  EXPECT_NE(other, stamp);
}

TEST_F(FileIdentityTest, AStampChangesWithTheFileAndOnlyThen) {
  write_file(path("a"), "first");
  const int descriptor = open(path("a").c_str(), O_RDONLY);
  ASSERT_GE(descriptor, 0);
  const std::optional<FileStamp> stamp = stamp_of(path("a").c_str());
  ASSERT_TRUE(stamp.has_value());
  // The descriptor and the path must agree in every field, not just in the identity.
  EXPECT_EQ(stamp_of_open_file(descriptor), stamp);
  EXPECT_EQ(stamp_of(path("a").c_str()), stamp);
  EXPECT_EQ(stamp->size, 5u);
  // Another size, another file under the name, another link count.
  write_file(path("a"), "second");
  EXPECT_NE(stamp_of(path("a").c_str()), stamp);
  const std::optional<FileStamp> rewritten = stamp_of(path("a").c_str());
  // Same bytes and same size as `a` now has; after the rename the name stands for another file, so
  // the identity differs.
  write_file(path("b"), "second");
  fs::rename(path("b"), path("a"));
  EXPECT_NE(stamp_of(path("a").c_str()), rewritten);
  const std::optional<FileStamp> renamed = stamp_of(path("a").c_str());
  // A new link leaves the content, size and identity alone; only the status change time can show
  // it.
  fs::create_hard_link(path("a"), path("hard"));
  EXPECT_NE(stamp_of(path("a").c_str()), renamed);
  close(descriptor);
}

}  // namespace
}  // namespace mkromcalls

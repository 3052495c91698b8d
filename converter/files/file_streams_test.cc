/*
 * Drives InputFile and OutputFile against real files in a folder that SetUp makes for each test
 * and TearDown removes. The testing_support helpers prepare the input and read back the output, so
 * each stream class is checked without relying on the other.
 */
#include "files/file_streams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_folders.h"

namespace mkromcalls {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class FileStreamsTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing_support::make_test_folder("files");
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string path(const char* name) const { return (folder_ / name).string(); }

  static void write_file(const std::string& path, const std::string& bytes) {
    testing_support::write_bytes(path, bytes);
  }
  static std::string read_file(const std::string& path) {
    return testing_support::read_bytes(path);
  }

  fs::path folder_;
};

TEST_F(FileStreamsTest, InputGivesEveryByteUntranslated) {
  // The s suffix keeps all eleven bytes: as a plain C string the text would end at the NUL, after
  // eight.
  const std::string bytes = "A = 1\r\n\x1a\0B\n"s;
  write_file(path("exec.inc"), bytes);
  InputFile input;
  ASSERT_TRUE(input.open(path("exec.inc").c_str()));
  char buffer[64];
  const std::ptrdiff_t size = input.read(buffer, sizeof buffer);
  ASSERT_GT(size, 0);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(size)), bytes);
  // At the end of the file read gives 0; -1 is kept for a stream error.
  EXPECT_EQ(input.read(buffer, sizeof buffer), 0);
}

TEST_F(FileStreamsTest, InputCannotOpenMissingFileOrDirectory) {
  fs::create_directory(path("folder"));
  InputFile input;
  EXPECT_FALSE(input.open(path("missing").c_str()));
  EXPECT_FALSE(input.open(path("folder").c_str()));
}

TEST_F(FileStreamsTest, OutputEmptiesALongerFileAndWritesBytesAsTheyAre) {
  // The old content is longer than the new, so without truncation 4995 old bytes would follow the
  // five written.
  write_file(path("romcalls.h"), std::string(5000, 'o'));
  OutputFile output;
  ASSERT_TRUE(output.open(path("romcalls.h").c_str()));
  EXPECT_TRUE(output.write("a\r\nb\n", 5));
  EXPECT_TRUE(output.close());
  EXPECT_EQ(read_file(path("romcalls.h")), "a\r\nb\n");
}

TEST_F(FileStreamsTest, OutputCannotOpenADirectory) {
  fs::create_directory(path("romcalls.h"));
  OutputFile output;
  EXPECT_FALSE(output.open(path("romcalls.h").c_str()));
  // A failed open leaves no stream, and close reports that as false.
  EXPECT_FALSE(output.close());
}

TEST_F(FileStreamsTest, OutputReportsAFullDisk) {
  // On Linux this device opens normally but fails writes with ENOSPC.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  OutputFile output;
  ASSERT_TRUE(output.open("/dev/full"));
  // More than any buffer holds back: the write reaches the device.
  const std::string block(std::size_t{1} << 20, 'x');
  EXPECT_FALSE(output.write(block.data(), block.size()));
}

}  // namespace
}  // namespace mkromcalls

// The folder, files and helpers of the tests of ReplacementFile.
#ifndef MKROMCALLS_FILES_REPLACEMENT_FILE_FIXTURE_H_
#define MKROMCALLS_FILES_REPLACEMENT_FILE_FIXTURE_H_

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/replacement_file.h"
#include "test_folders.h"

namespace mkromcalls::testing_support {

namespace fs = std::filesystem;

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
  static ReplacementFile::Found prepare(ReplacementFile& replacement,
                                        const fs::path& path,
                                        const std::string& bytes) {
    const ReplacementFile::Found found = replacement.open(path.c_str());
    if (found != ReplacementFile::Found::kFile &&
        found != ReplacementFile::Found::kNothing)
      return found;
    read_current(replacement);
    EXPECT_TRUE(replacement.start());
    EXPECT_TRUE(replacement.write(bytes.data(), bytes.size()));
    return found;
  }

  fs::path folder_;
};

inline struct stat status_of(const fs::path& path) {
  struct stat status = {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status;
}

}  // namespace mkromcalls::testing_support

#endif  // MKROMCALLS_FILES_REPLACEMENT_FILE_FIXTURE_H_

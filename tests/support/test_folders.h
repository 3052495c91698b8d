// Folders and files for tests that work on the disk.
#ifndef MKROMCALLS_TESTS_TEST_FOLDERS_H_
#define MKROMCALLS_TESTS_TEST_FOLDERS_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace mkromcalls::testing_support {

/// Makes a fresh folder for the test that is running, named after `kind`
/// and the test, in the system's folder for temporary files; the test
/// removes it.
inline std::filesystem::path make_test_folder(std::string_view kind) {
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("mkromcalls_" + std::string(kind) + "_" + std::string(test->name()) +
       "_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  return folder;
}

/// The bytes of the file at `path`; empty when there is none.
inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

/// Makes the file at `path` hold exactly `bytes`.
inline void write_bytes(const std::filesystem::path& path,
                        const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace mkromcalls::testing_support

#endif  // MKROMCALLS_TESTS_TEST_FOLDERS_H_

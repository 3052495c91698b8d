// What the language server's tests share: a workspace folder with a
// romcalls.h that holds notes, a line of a person's that names a call,
// and notes kept for an entry gone.
#ifndef MKROMCALLS_SERVER_SERVER_FIXTURE_H_
#define MKROMCALLS_SERVER_SERVER_FIXTURE_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "old_files.h"
#include "test_folders.h"

namespace mkromcalls::server {

class ServerFixture : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing_support::make_test_folder("server");
    include_ = include_with("; Use : draws y at x");
    write_include(include_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // romcalls.h of the three entries of kList, BETA's notes saying `use`
  // where they say "; Use : draws y at x".
  static std::string include_with(const std::string& use) {
    using namespace testing_support;
    return replaced(with_notes(plain(kList), "BETA", kBetaNotes),
                    "; Use : draws y at x", use) +
           kAlias + kept_section({{"GONE", "; Use : what it did\r\n"}});
  }
  void write_include(const std::string& bytes) const {
    testing_support::write_bytes(include_path(), bytes);
  }
  std::string include_path() const { return (folder_ / "romcalls.h").string(); }
  // The line of include_ that begins with `start`, from 0.
  std::size_t line_of(const std::string& start) const {
    const std::size_t at = include_.find(start);
    EXPECT_NE(at, std::string::npos) << start;
    std::size_t line = 0;
    for (std::size_t before = 0; before < at; ++before) {
      if (include_[before] == '\n') ++line;
    }
    return line;
  }

  // A line of a person's after the last block that names BETA.
  static constexpr const char* kAlias = "MY_BETA\tequ\ttios::BETA+2\r\n";

  std::filesystem::path folder_;
  std::string include_;
};

}  // namespace mkromcalls::server

#endif  // MKROMCALLS_SERVER_SERVER_FIXTURE_H_

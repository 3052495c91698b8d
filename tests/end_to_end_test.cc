// Runs the real program in a fresh folder and compares romcalls.h, standard
// output, standard error and the exit status byte for byte.
//
// MKROMCALLS_BINARY in the environment names another program to test, and
// MKROMCALLS_RUNNER a command to start it with (an emulator, say).

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "end_to_end_config.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string kProcessing = "\r\nProcessing...\r\n\r\n";
const std::string kCannotOpenInput = "\r\nERROR : Could not open exec.inc.\r\n\r\n";
const std::string kCannotOpenOutput =
    "ERROR : Could not open output file romcalls.h for writing.\r\n\r\n";
const std::string kNoKey =
    "\r\nERROR : No JUMP_TABLE_SIZE record in exec.inc.\r\n\r\n";
const std::string kNoSizeValue =
    "\r\nERROR : JUMP_TABLE_SIZE has no value in exec.inc.\r\n\r\n";
const std::string kCannotWrite = "\r\nERROR : Could not write romcalls.h.\r\n\r\n";
const std::string kCannotRead = "\r\nERROR : Could not read exec.inc.\r\n\r\n";

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string environment_or(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

// An expected include file from data/, with the credit line this build was
// configured with.
std::string expected_include(const char* fixture) {
  std::string bytes = read_file(fs::path(MKROMCALLS_TEST_DATA) / fixture);
  const std::string fixture_credit = MKROMCALLS_FIXTURE_CREDIT "\r\n";
  const std::size_t at = bytes.find(fixture_credit);
  if (at != std::string::npos) {
    bytes.replace(at, fixture_credit.size(), MKROMCALLS_BUILT_CREDIT "\r\n");
  }
  return bytes;
}

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

class EndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() /
            ("mkromcalls_e2e_" + std::string(test->name()) + "_" +
             std::to_string(std::random_device{}()));
    folder_ = root_ / "work";
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path at(const char* name) const { return folder_ / name; }

  // Runs the program in the folder, with the given arguments.
  ToolRun run(const std::vector<std::string>& arguments = {}) const {
    const std::string binary = environment_or("MKROMCALLS_BINARY", MKROMCALLS_BINARY);
    const std::string runner = environment_or("MKROMCALLS_RUNNER", "");
    std::vector<std::string> command;
    if (!runner.empty()) command.push_back(runner);
    command.push_back(binary);
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);

    const fs::path out_path = root_ / "stdout";
    const fs::path err_path = root_ / "stderr";
    const pid_t child = fork();
    if (child == 0) {
      const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0 || chdir(folder_.c_str()) != 0 ||
          dup2(out, 1) < 0 || dup2(err, 2) < 0) {
        _exit(126);
      }
      execvp(argv[0], argv.data());
      _exit(127);
    }
    ToolRun result;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
      result.status = WEXITSTATUS(status);
    }
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    return result;
  }

  fs::path root_;
  fs::path folder_;
};

struct ConversionCase {
  const char* list;     // in data/, or the sample list when null
  const char* include;  // the expected romcalls.h, in data/
};

TEST_F(EndToEnd, ConvertsListsByteForByte) {
  const ConversionCase cases[] = {
      {"worked_example.inc", "worked_example.h"},
      {"selection.inc", "selection.h"},
      {nullptr, "sample.h"},
  };
  for (const ConversionCase& row : cases) {
    SCOPED_TRACE(row.include);
    const fs::path list = row.list != nullptr
                              ? fs::path(MKROMCALLS_TEST_DATA) / row.list
                              : fs::path(MKROMCALLS_SAMPLE_LIST);
    fs::copy_file(list, at("exec.inc"), fs::copy_options::overwrite_existing);
    const ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kProcessing);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_file(at("romcalls.h")), expected_include(row.include));
  }
}

TEST_F(EndToEnd, ArgumentsAreIgnored) {
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc", at("exec.inc"));
  const ToolRun result = run({"--help", "-o", "other.h", "exec.inc"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kProcessing);
  EXPECT_EQ(read_file(at("romcalls.h")), expected_include("worked_example.h"));
  EXPECT_FALSE(fs::exists(at("other.h")));
}

TEST_F(EndToEnd, OlderLongerIncludeFileLeavesNothingBehind) {
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc", at("exec.inc"));
  write_file(at("romcalls.h"), std::string(200000, 'o'));
  const ToolRun result = run();
  EXPECT_EQ(result.out, kProcessing);
  EXPECT_EQ(read_file(at("romcalls.h")), expected_include("worked_example.h"));
}

TEST_F(EndToEnd, MissingListLeavesIncludeFileAlone) {
  write_file(at("romcalls.h"), "keep me\n");
  const ToolRun result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kCannotOpenInput);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(read_file(at("romcalls.h")), "keep me\n");
}

TEST_F(EndToEnd, ListThatIsADirectoryCannotBeOpened) {
  fs::create_directory(at("exec.inc"));
  ToolRun result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kCannotOpenInput);
  EXPECT_FALSE(fs::exists(at("romcalls.h")));

  write_file(at("romcalls.h"), "keep me\n");
  result = run();
  EXPECT_EQ(result.out, kCannotOpenInput);
  EXPECT_EQ(read_file(at("romcalls.h")), "keep me\n");
}

TEST_F(EndToEnd, IncludeFileThatIsADirectoryCannotBeOpened) {
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc", at("exec.inc"));
  fs::create_directory(at("romcalls.h"));
  const ToolRun result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kCannotOpenOutput);
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(fs::is_directory(at("romcalls.h")));
}

TEST_F(EndToEnd, FullDiskIsReported) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "selection.inc", at("exec.inc"));
  fs::create_symlink("/dev/full", at("romcalls.h"));
  const ToolRun result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kProcessing + kCannotWrite);
  EXPECT_EQ(result.err, "");
}

TEST_F(EndToEnd, FailedReadIsReported) {
  // Reading a process's memory at offset 0 fails: nothing is mapped there.
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem here";
  fs::create_symlink("/proc/self/mem", at("exec.inc"));
  const ToolRun result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kNoKey + kCannotRead);
  EXPECT_EQ(read_file(at("romcalls.h")), "");
}

struct UnusableCase {
  const char* behaviour;
  std::string list;
  std::string message;
};

TEST_F(EndToEnd, UnusableListLeavesIncludeFileEmpty) {
  const UnusableCase cases[] = {
      {"empty list", "", kNoKey},
      {"no key", "A = 4\r\nB = 8\r\n", kNoKey},
      {"key after byte 26", "A = 4\x1aJUMP_TABLE_SIZE = 10\r\n", kNoKey},
      {"key without a number", "; list\r\nJUMP_TABLE_SIZE = X\r\nA = 4\r\n", kNoSizeValue},
      {"key at the end", "JUMP_TABLE_SIZE", kNoSizeValue},
  };
  for (const UnusableCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    write_file(at("exec.inc"), row.list);
    write_file(at("romcalls.h"), "old content\r\n");
    const ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, row.message);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_file(at("romcalls.h")), "");
  }
}

TEST_F(EndToEnd, EarlierNumberServesWhenTheKeyHasNone) {
  write_file(at("exec.inc"), "A = 7\r\nJUMP_TABLE_SIZE = X\r\nB = 28\r\nC = 32\r\n");
  const ToolRun result = run();
  EXPECT_EQ(result.out, kProcessing);
  const std::string include = read_file(at("romcalls.h"));
  EXPECT_NE(include.find("JUMP_TABLE_SIZE\tequ\t7\t\t;7\r\n"), std::string::npos);
  EXPECT_NE(include.find("doorsos::B \tequ\t_ROM_CALL_7\r\n"), std::string::npos);
  EXPECT_EQ(include.find("::C "), std::string::npos);
}

}  // namespace

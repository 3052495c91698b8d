// Runs the real program in a fresh folder and compares romcalls.h, standard
// output, standard error and the exit status byte for byte.
//
// MKROMCALLS_BINARY in the environment names another program to test, and
// MKROMCALLS_RUNNER a command to start it with (an emulator, say).

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "end_to_end_config.h"
#include "include_parser.h"
#include "run.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string kProcessing = "\r\nProcessing...\r\n\r\n";
const std::string kCannotOpenInput =
    "\r\nERROR : Could not open exec.inc.\r\n\r\n";
const std::string kCannotOpenOutput =
    "ERROR : Could not open output file romcalls.h for writing.\r\n\r\n";
const std::string kNoKey =
    "\r\nERROR : No JUMP_TABLE_SIZE record in exec.inc.\r\n\r\n";
const std::string kNoSizeValue =
    "\r\nERROR : JUMP_TABLE_SIZE has no value in exec.inc.\r\n\r\n";
const std::string kCannotWrite =
    "\r\nERROR : Could not write romcalls.h.\r\n\r\n";
const std::string kCannotRead = "\r\nERROR : Could not read exec.inc.\r\n\r\n";
const std::string kOutOfMemory =
    "\r\nERROR : Not enough memory to convert exec.inc.\r\n\r\n";
const std::string kForeignInclude =
    "\r\nERROR : romcalls.h was not written by mkromcalls; --keep-notes "
    "leaves it alone.\r\n\r\n";
const std::string kLeftAsItWas = "romcalls.h was left as it was.\r\n\r\n";
const std::string kKeptNone =
    "Kept the notes of 0 entries; 0 sets of notes of entries no longer in "
    "exec.inc at the end of romcalls.h.\r\n\r\n";
const std::string kSameFile =
    "\r\nERROR : romcalls.h and exec.inc are the same file.\r\n\r\n";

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

// Why a file-size limit cannot be tried on the program here, or null.
const char* why_file_size_limits_cannot_be_tried() {
  // The limit is the host's: under an emulator it ends the emulator by the
  // signal, before the program can see a failed write.
  if (!environment_or("MKROMCALLS_RUNNER", "").empty()) {
    return "a file-size limit cannot reach a launched program";
  }
  // ThreadSanitizer's runtime writes a file of its own before main.
  if (MKROMCALLS_THREAD_SANITIZED) {
    return "the thread sanitizer's runtime dies of the limit first";
  }
  return nullptr;
}

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Where the program's standard output goes.
enum class Output {
  kFile,        // a file, read back as ToolRun::out
  kPipe,        // a pipe, read back as ToolRun::out (for small outputs)
  kBrokenPipe,  // a pipe whose read end was closed before the start
  kClosed,      // no descriptor 1 at all
  kFull,        // /dev/full: every write fails
};

// How the child is started besides its arguments.
struct ChildSetup {
  std::vector<std::string> launcher;  // a command that starts the program
  Output output = Output::kFile;
  bool input_closed = false;  // no descriptor 0 either
  long file_size_limit = -1;  // RLIMIT_FSIZE in bytes, or none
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

  // The names in the work folder, sorted: a stray temporary file shows.
  std::vector<std::string> names() const {
    std::vector<std::string> list;
    for (const auto& item : fs::directory_iterator(folder_)) {
      list.push_back(item.path().filename().string());
    }
    std::sort(list.begin(), list.end());
    return list;
  }

  // Runs the program in the folder, with the given arguments, started by
  // `launcher` when one is given.
  ToolRun run(const std::vector<std::string>& arguments = {},
              const std::vector<std::string>& launcher = {}) const {
    ChildSetup setup;
    setup.launcher = launcher;
    return run_with(setup, arguments);
  }

  ToolRun run_with(const ChildSetup& setup,
                   const std::vector<std::string>& arguments = {}) const {
    const std::string binary =
        environment_or("MKROMCALLS_BINARY", MKROMCALLS_BINARY);
    const std::string runner = environment_or("MKROMCALLS_RUNNER", "");
    std::vector<std::string> command = setup.launcher;
    if (!runner.empty()) command.push_back(runner);
    command.push_back(binary);
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);

    const fs::path out_path = root_ / "stdout";
    const fs::path err_path = root_ / "stderr";
    fs::remove(out_path);
    // The read end is closed before the child exists: no write of the
    // child's ever finds a reader.
    int pipe_ends[2] = {-1, -1};
    if (setup.output == Output::kBrokenPipe || setup.output == Output::kPipe) {
      if (pipe(pipe_ends) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
      }
      if (setup.output == Output::kBrokenPipe) close(pipe_ends[0]);
    }
    const pid_t child = fork();
    if (child == 0) {
      int out = -1;
      switch (setup.output) {
        case Output::kFile:
          out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
          break;
        case Output::kPipe:
          close(pipe_ends[0]);
          out = pipe_ends[1];
          break;
        case Output::kBrokenPipe:
          out = pipe_ends[1];
          break;
        case Output::kClosed:
          out = open("/dev/null", O_WRONLY);  // a stand-in, closed below
          break;
        case Output::kFull:
          out = open("/dev/full", O_WRONLY);
          break;
      }
      const int err =
          open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0 || chdir(folder_.c_str()) != 0 ||
          dup2(out, 1) < 0 || dup2(err, 2) < 0) {
        _exit(126);
      }
      close(out);
      close(err);
      if (setup.output == Output::kClosed) close(1);
      if (setup.input_closed) close(0);
      if (setup.file_size_limit >= 0) {
        const auto limit = static_cast<rlim_t>(setup.file_size_limit);
        const rlimit file_size = {limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &file_size) != 0) _exit(126);
      }
      execvp(argv[0], argv.data());
      _exit(127);
    }
    if (pipe_ends[1] != -1) close(pipe_ends[1]);
    ToolRun result;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child) {
      if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) result.status = 128 + WTERMSIG(status);
    }
    if (fs::exists(out_path)) result.out = read_file(out_path);
    if (setup.output == Output::kPipe) {
      // The messages are far smaller than a pipe's buffer: the child never
      // waited for this read.
      char buffer[4096];
      for (ssize_t size;
           (size = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
        result.out.append(buffer, static_cast<std::size_t>(size));
      }
      close(pipe_ends[0]);
    }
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

TEST_F(EndToEnd, WordsAreIgnored) {
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc",
                at("exec.inc"));
  const ToolRun result = run({"exec.inc", "other.h", "-", "help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kProcessing);
  EXPECT_EQ(read_file(at("romcalls.h")), expected_include("worked_example.h"));
  EXPECT_FALSE(fs::exists(at("other.h")));
}

struct OptionCase {
  const char* behaviour;
  std::vector<std::string> arguments;
  std::string out;  // the whole of standard output; empty: see `out_start`
  std::string out_start;
};

TEST_F(EndToEnd, OptionsAnswerWithoutTouchingAFile) {
  const std::string version = "mkromcalls " MKROMCALLS_PROJECT_VERSION
                              "\r\n" MKROMCALLS_BUILT_CREDIT "\r\n";
  const std::string usage = "Usage: mkromcalls [OPTION]...\r\n";
  const OptionCase cases[] = {
      {"version", {"--version"}, version, ""},
      {"version after a word", {"exec.inc", "--version"}, version, ""},
      {"help", {"--help"}, "", usage},
      {"short help", {"-h"}, "", usage},
      {"first of help and version decides", {"--version", "-h"}, version, ""},
      {"unknown option",
       {"-o", "other.h"},
       "\r\nERROR : Unknown option -o. Run mkromcalls --help for the "
       "options.\r\n\r\n",
       ""},
      {"mistyped option after help",
       {"--help", "--keep-note"},
       "\r\nERROR : Unknown option --keep-note. Run mkromcalls --help for the "
       "options.\r\n\r\n",
       ""},
  };
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc",
                at("exec.inc"));
  for (const bool include_exists : {false, true}) {
    for (const OptionCase& row : cases) {
      SCOPED_TRACE(std::string(row.behaviour) +
                   (include_exists ? ", romcalls.h there" : ""));
      fs::remove(at("romcalls.h"));
      if (include_exists) write_file(at("romcalls.h"), "keep me\n");
      const ToolRun result = run(row.arguments);
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.err, "");
      if (row.out.empty()) {
        EXPECT_EQ(result.out.rfind(row.out_start, 0), 0u) << result.out;
        EXPECT_NE(result.out.find("man mkromcalls\r\n"), std::string::npos);
      } else {
        EXPECT_EQ(result.out, row.out);
      }
      if (include_exists) {
        EXPECT_EQ(read_file(at("romcalls.h")), "keep me\n");
      } else {
        EXPECT_FALSE(fs::exists(at("romcalls.h")));
      }
    }
  }
}

TEST_F(EndToEnd, OlderLongerIncludeFileLeavesNothingBehind) {
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc",
                at("exec.inc"));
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
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc",
                at("exec.inc"));
  fs::create_directory(at("romcalls.h"));
  const ToolRun result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kCannotOpenOutput);
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(fs::is_directory(at("romcalls.h")));
}

TEST_F(EndToEnd, FullDiskIsReported) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "selection.inc",
                at("exec.inc"));
  fs::create_symlink("/dev/full", at("romcalls.h"));
  const ToolRun result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kProcessing + kCannotWrite);
  EXPECT_EQ(result.err, "");
}

struct FailingOutputCase {
  const char* behaviour;
  Output output;
  bool input_closed;
};

TEST_F(EndToEnd, MessagesThatCannotBeWrittenChangeNothing) {
  // Each message is dropped and the conversion goes on exactly as if it had
  // been written; no file the run opens ever stands in for the console.
  const FailingOutputCase cases[] = {
      {"reader of the pipe gone", Output::kBrokenPipe, false},
      {"standard output closed", Output::kClosed, false},
      {"standard input and output closed", Output::kClosed, true},
      {"standard output full", Output::kFull, false},
  };
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  const bool launched = !environment_or("MKROMCALLS_RUNNER", "").empty();
  fs::copy_file(MKROMCALLS_SAMPLE_LIST, at("exec.inc"));
  for (const FailingOutputCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    if (row.input_closed && launched) {
      // Wine itself cannot start without descriptors 0 and 1.
      std::printf("skipped under the launcher: %s\n", row.behaviour);
      continue;
    }
    fs::remove(at("romcalls.h"));
    ChildSetup setup;
    setup.output = row.output;
    setup.input_closed = row.input_closed;
    const ToolRun result = run_with(setup);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(read_file(at("romcalls.h")) == expected_include("sample.h"));
  }
}

TEST_F(EndToEnd, FileSizeLimitIsReportedLikeAFullDisk) {
  if (const char* why = why_file_size_limits_cannot_be_tried()) {
    GTEST_SKIP() << why;
  }
  // The sample's include file is about 98 KB: a limit of none of it, of
  // 10 KiB (ulimit -f 10), and of all but its last byte.
  fs::copy_file(MKROMCALLS_SAMPLE_LIST, at("exec.inc"));
  const std::string expected = expected_include("sample.h");
  for (const long limit :
       {0L, 10240L, static_cast<long>(expected.size()) - 1}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    write_file(at("romcalls.h"), "old content\r\n");
    // The limit holds for every file the child writes: the messages go
    // through a pipe, which it does not hold for.
    ChildSetup setup;
    setup.output = Output::kPipe;
    setup.file_size_limit = limit;
    const ToolRun result = run_with(setup);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kProcessing + kCannotWrite);
    EXPECT_EQ(result.err, "");
    const std::string written = read_file(at("romcalls.h"));
    EXPECT_LE(written.size(), static_cast<std::size_t>(limit));
    EXPECT_TRUE(expected.compare(0, written.size(), written) == 0)
        << "not a leading part of the include file";
  }
}

struct SameFileCase {
  const char* behaviour;
  void (*make)(const fs::path& list, const fs::path& include);
};

TEST_F(EndToEnd, ListIsNeverItsOwnOutput) {
  const SameFileCase cases[] = {
      {"romcalls.h a symbolic link to exec.inc",
       [](const fs::path& list, const fs::path& include) {
         fs::copy_file(MKROMCALLS_SAMPLE_LIST, list);
         fs::create_symlink("exec.inc", include);
       }},
      {"romcalls.h a hard link to exec.inc",
       [](const fs::path& list, const fs::path& include) {
         fs::copy_file(MKROMCALLS_SAMPLE_LIST, list);
         fs::create_hard_link(list, include);
       }},
      {"exec.inc a symbolic link to romcalls.h",
       [](const fs::path& list, const fs::path& include) {
         fs::copy_file(MKROMCALLS_SAMPLE_LIST, include);
         fs::create_symlink("romcalls.h", list);
       }},
      {"romcalls.h a link to exec.inc through another folder",
       [](const fs::path& list, const fs::path& include) {
         fs::copy_file(MKROMCALLS_SAMPLE_LIST, list);
         fs::create_directory(list.parent_path() / "sub");
         fs::create_symlink("../exec.inc", list.parent_path() / "sub" / "l");
         fs::create_symlink("sub/l", include);
       }},
  };
  const std::string sample = read_file(MKROMCALLS_SAMPLE_LIST);
  for (const SameFileCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    row.make(at("exec.inc"), at("romcalls.h"));
    const ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kSameFile);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(read_file(at("exec.inc")) == sample);
  }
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

TEST_F(EndToEnd, ShortOfMemoryConvertsExactlyOrSaysSo) {
  // prlimit caps the address space of the program it starts. Sanitizers
  // reserve far more than any cap that leaves room to run, and under a
  // launcher the cap would be the launcher's.
  const bool launched = !environment_or("MKROMCALLS_RUNNER", "").empty();
  if (MKROMCALLS_SANITIZED || launched || !fs::exists("/usr/bin/prlimit")) {
    GTEST_SKIP() << "address-space caps cannot be tried here";
  }
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "selection.inc",
                at("exec.inc"));
  const std::string expected = expected_include("selection.h");
  // From too little to load the program, through too little for the
  // buffers and then for the write thread, to plenty: in steps smaller
  // than the buffers, so that no stage is stepped over.
  int converted = 0;
  int out_of_memory = 0;
  for (std::size_t cap_kib = 2048; cap_kib <= 32768; cap_kib += 256) {
    SCOPED_TRACE("address space " + std::to_string(cap_kib) + " KiB");
    fs::remove(at("romcalls.h"));
    const ToolRun result =
        run({}, {"/usr/bin/prlimit", "--as=" + std::to_string(cap_kib * 1024)});
    // 127: the loader found no room for the program, which never ran.
    if (result.status == 127 && result.out.empty()) continue;
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    if (result.out == kProcessing) {
      ++converted;
      EXPECT_TRUE(read_file(at("romcalls.h")) == expected);
    } else if (result.out == kOutOfMemory) {
      ++out_of_memory;
      EXPECT_EQ(read_file(at("romcalls.h")), "");
    } else {
      // The C library may have no room to open the list at all.
      EXPECT_EQ(result.out, kCannotOpenInput);
      EXPECT_FALSE(fs::exists(at("romcalls.h")));
    }
  }
  EXPECT_GT(out_of_memory, 0);
  EXPECT_GT(converted, 0);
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
      {"key without a number", "; list\r\nJUMP_TABLE_SIZE = X\r\nA = 4\r\n",
       kNoSizeValue},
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
  write_file(at("exec.inc"),
             "A = 7\r\nJUMP_TABLE_SIZE = X\r\nB = 28\r\nC = 32\r\n");
  const ToolRun result = run();
  EXPECT_EQ(result.out, kProcessing);
  const std::string include = read_file(at("romcalls.h"));
  EXPECT_NE(include.find("JUMP_TABLE_SIZE\tequ\t7\t\t;7\r\n"),
            std::string::npos);
  EXPECT_NE(include.find("doorsos::B \tequ\t_ROM_CALL_7\r\n"),
            std::string::npos);
  EXPECT_EQ(include.find("::C "), std::string::npos);
}

using mkromcalls::testing_support::ParsedEntry;
using mkromcalls::testing_support::ParsedInclude;

// The include file read back through the independent parser; fails the test
// when any byte of the format is off.
ParsedInclude parse(const std::string& include) {
  std::string error;
  const auto parsed =
      mkromcalls::testing_support::parse_include_file(include, error);
  EXPECT_TRUE(parsed.has_value()) << error;
  return parsed.value_or(ParsedInclude{});
}

struct HostileCase {
  const char* behaviour;
  std::string list;
  std::vector<ParsedEntry> entries;  // with a jump-table size of 10
};

TEST_F(EndToEnd, HostileListsConvertExactly) {
  const std::string key = "JUMP_TABLE_SIZE = 10\r\n";
  const HostileCase cases[] = {
      {"name of 100,000 bytes is cut, the rest consumed",
       key + std::string(100000, 'N') + " = 4\r\nB = 8\r\n",
       {{std::string(255, 'N'), 1}, {"B", 2}}},
      {"number of 100,000 leading zeros",
       key + "A = " + std::string(100000, '0') + "8\r\nB = 4\r\n",
       {{"A", 0}, {"B", 1}}},
      {"byte 26 in the middle ends the list",
       key + "A = 4\r\nB = 8\x1a"
             "C = 12\r\nD = 16\r\n",
       {{"A", 1}, {"B", 2}}},
      {"NUL bytes and lone CRs",
       key + "\0X = 4\r\nA\rB = 4\r\nC = 8\0\r\n"s,
       {{"AB", 1}, {"C", 2}}},
  };
  for (const HostileCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    write_file(at("exec.inc"), row.list);
    const ToolRun result = run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kProcessing);
    const ParsedInclude parsed = parse(read_file(at("romcalls.h")));
    EXPECT_EQ(parsed.jump_table_size, 10);
    EXPECT_EQ(parsed.entries, row.entries);
  }
}

TEST_F(EndToEnd, RandomBytesConvertAsInMemory) {
  // Random bytes, half of them from the characters that make records, with
  // every size accepted so that whatever scans as a record is written.
  const std::string alphabet = " =0123456789\r\n\t-+AB\v\f";
  std::mt19937 random(20261222);
  std::string list = "JUMP_TABLE_SIZE = -1\n";
  while (list.size() < (1u << 20)) {
    char c = random() % 2 == 0 ? alphabet[random() % alphabet.size()]
                               : static_cast<char>(random() % 256);
    if (c == '\x1a') c = 'Z';
    list += c;
  }
  write_file(at("exec.inc"), list);
  const ToolRun result = run();
  EXPECT_EQ(result.out, kProcessing);
  const std::string include = read_file(at("romcalls.h"));
  std::string in_memory;
  mkromcalls::convert_in_memory(list, in_memory);
  EXPECT_TRUE(include == in_memory);
  const ParsedInclude parsed = parse(include);
  EXPECT_EQ(parsed.jump_table_size, -1);
  EXPECT_GT(parsed.entries.size(), 1000u);
}

TEST_F(EndToEnd, LargeListStreamsInFixedMemory) {
  // About 270 MB of records; one in 2048 lies within the table, so the
  // include file stays small enough to check entry by entry.
  constexpr std::uint32_t kRecords = 12'000'000;
  constexpr std::uint32_t kCycle = 2048;
  constexpr std::int32_t kSize = 1;
  std::vector<ParsedEntry> expected;
  {
    std::ofstream list(at("exec.inc"), std::ios::binary);
    list << "; generated\r\nJUMP_TABLE_SIZE = " << kSize << "\r\n";
    std::string block;
    for (std::uint32_t i = 0; i < kRecords; ++i) {
      const std::uint32_t offset = (i % kCycle) * 4;
      char record[64];
      const int size =
          std::snprintf(record, sizeof record, "ENTRY_%u = %u\r\n", i, offset);
      block.append(record, static_cast<std::size_t>(size));
      if (offset <= 4 * kSize) {
        expected.push_back({"ENTRY_" + std::to_string(i), offset / 4});
      }
      if (block.size() > (1u << 16)) {
        list << block;
        block.clear();
      }
    }
    list << block;
  }
  ASSERT_GT(fs::file_size(at("exec.inc")), 250'000'000u);

  // GNU time reports the tool's own peak; the tool's parent would otherwise
  // count too, as the process was before it started the tool. Under a
  // launcher (an emulator) the figure would be the launcher's.
  const fs::path time = "/usr/bin/time";
  const bool launched = !environment_or("MKROMCALLS_RUNNER", "").empty();
  const bool measured = fs::exists(time) && !MKROMCALLS_SANITIZED && !launched;
  const fs::path peak_file = root_ / "peak_kib";
  const ToolRun result =
      measured ? run({}, {time.string(), "-o", peak_file.string(), "-f", "%M"})
               : run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kProcessing);
  const ParsedInclude parsed = parse(read_file(at("romcalls.h")));
  EXPECT_EQ(parsed.jump_table_size, kSize);
  EXPECT_EQ(parsed.entries, expected);

  if (!measured) {
    GTEST_SKIP() << "content checked; peak memory not measured: "
                 << (MKROMCALLS_SANITIZED ? "sanitizers keep their own"
                     : launched           ? "it would be the launcher's"
                                          : "no /usr/bin/time here");
  }
  const long peak_kib = std::stol(read_file(peak_file));
  RecordProperty("peak_memory_kib", std::to_string(peak_kib));
  EXPECT_LT(peak_kib, 8 * 1024);
}

// --keep-notes

const std::vector<std::string> kListAndInclude = {"exec.inc", "romcalls.h"};

TEST_F(EndToEnd, KeepNotesCarriesNotesIntoTheNewList) {
  // The old file as an editor left it: CR LF lines, or LF lines.
  const std::string old = expected_include("keep_notes_old.h");
  std::string lf_only;
  for (const char byte : old) {
    if (byte != '\r') lf_only += byte;
  }
  for (const std::string& old_file : {old, lf_only}) {
    SCOPED_TRACE(&old_file == &old ? "CR LF" : "LF");
    fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "keep_notes.inc",
                  at("exec.inc"), fs::copy_options::overwrite_existing);
    write_file(at("romcalls.h"), old_file);
    const ToolRun result = run({"--keep-notes"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              kProcessing +
                  "Kept the notes of 1 entry; 1 set of notes of entries no "
                  "longer in exec.inc at the end of romcalls.h.\r\n\r\n");
    EXPECT_EQ(result.err, "");
    const std::string kept = read_file(at("romcalls.h"));
    EXPECT_EQ(kept, expected_include("keep_notes_expected.h"));
    EXPECT_EQ(names(), kListAndInclude);

    // A second run changes nothing.
    run({"--keep-notes"});
    EXPECT_EQ(read_file(at("romcalls.h")), kept);
  }
}

TEST_F(EndToEnd, KeepNotesWithNothingToKeepWritesThePlainBytes) {
  // No old file, an empty one (as a failed plain run leaves), and one the
  // tool wrote that nobody edited.
  const std::string plain = expected_include("worked_example.h");
  for (const char* old : {"", "empty", "unedited"}) {
    SCOPED_TRACE(*old == '\0' ? "no old file" : old);
    fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc",
                  at("exec.inc"), fs::copy_options::overwrite_existing);
    fs::remove(at("romcalls.h"));
    if (std::string(old) == "empty") write_file(at("romcalls.h"), "");
    if (std::string(old) == "unedited") write_file(at("romcalls.h"), plain);
    const ToolRun result = run({"--keep-notes"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kProcessing + kKeptNone);
    EXPECT_EQ(read_file(at("romcalls.h")), plain);
    EXPECT_EQ(names(), kListAndInclude);
  }
}

TEST_F(EndToEnd, KeepNotesRefusesAFileTheToolDidNotWrite) {
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc",
                at("exec.inc"));
  const std::string theirs = "; my own include file\r\nFOO\tequ\t1\r\n";
  write_file(at("romcalls.h"), theirs);
  const ToolRun result = run({"--keep-notes"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kForeignInclude);
  EXPECT_EQ(read_file(at("romcalls.h")), theirs);
  EXPECT_EQ(names(), kListAndInclude);
}

struct FailedKeepCase {
  const char* behaviour;
  std::string list;       // written as exec.inc unless empty
  const char* list_link;  // or exec.inc a link to this
  std::string out;
};

TEST_F(EndToEnd, FailedKeepNotesRunLeavesTheOldFileAsItWas) {
  const std::string old = expected_include("keep_notes_old.h");
  const FailedKeepCase cases[] = {
      {"no key", "A = 4\r\n", nullptr, kNoKey + kLeftAsItWas},
      {"key without a value", "JUMP_TABLE_SIZE = X\r\n", nullptr,
       kNoSizeValue + kLeftAsItWas},
      {"list ends at a failed read", "", "/proc/self/mem",
       kNoKey + kCannotRead + kLeftAsItWas},
      {"list missing", "", "missing", kCannotOpenInput},
  };
  for (const FailedKeepCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    fs::remove(at("exec.inc"));
    if (row.list_link != nullptr) {
      fs::create_symlink(row.list_link, at("exec.inc"));
    } else {
      write_file(at("exec.inc"), row.list);
    }
    write_file(at("romcalls.h"), old);
    const ToolRun result = run({"--keep-notes"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, row.out);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(read_file(at("romcalls.h")) == old);
    EXPECT_EQ(names(), kListAndInclude);
  }
}

TEST_F(EndToEnd, KeepNotesPastTheFileSizeLimitLeavesTheOldFile) {
  if (const char* why = why_file_size_limits_cannot_be_tried()) {
    GTEST_SKIP() << why;
  }
  fs::copy_file(MKROMCALLS_SAMPLE_LIST, at("exec.inc"));
  // An old file small enough to be read and a new one too large to write.
  const std::string old = expected_include("worked_example.h");
  write_file(at("romcalls.h"), old);
  ChildSetup setup;
  setup.output = Output::kPipe;
  setup.file_size_limit = 10240;
  const ToolRun result = run_with(setup, {"--keep-notes"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kProcessing + kCannotWrite + kLeftAsItWas);
  EXPECT_EQ(read_file(at("romcalls.h")), old);
  EXPECT_EQ(names(), kListAndInclude);
}

TEST_F(EndToEnd, KeepNotesReplacesTheFileALinkPointsTo) {
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "keep_notes.inc",
                at("exec.inc"));
  fs::create_directory(at("notes"));
  write_file(at("notes") / "romcalls.h", expected_include("keep_notes_old.h"));
  fs::create_symlink("notes/romcalls.h", at("romcalls.h"));
  const ToolRun result = run({"--keep-notes"});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(fs::is_symlink(at("romcalls.h")));
  EXPECT_EQ(read_file(at("notes") / "romcalls.h"),
            expected_include("keep_notes_expected.h"));
  EXPECT_EQ(names(),
            (std::vector<std::string>{"exec.inc", "notes", "romcalls.h"}));
  EXPECT_EQ(fs::directory_iterator(at("notes"))->path().filename(),
            "romcalls.h");
}

TEST_F(EndToEnd, KeepNotesNeverTouchesTheListOrAFolder) {
  fs::copy_file(MKROMCALLS_SAMPLE_LIST, at("exec.inc"));
  fs::create_symlink("exec.inc", at("romcalls.h"));
  ToolRun result = run({"--keep-notes"});
  EXPECT_EQ(result.out, kSameFile);
  EXPECT_TRUE(read_file(at("exec.inc")) == read_file(MKROMCALLS_SAMPLE_LIST));

  fs::remove(at("romcalls.h"));
  fs::create_directory(at("romcalls.h"));
  result = run({"--keep-notes"});
  EXPECT_EQ(result.out, kCannotOpenOutput);
  EXPECT_TRUE(fs::is_directory(at("romcalls.h")));
  EXPECT_EQ(names(), kListAndInclude);
}

TEST_F(EndToEnd, KeepNotesStoppedFromOutsideLeavesNoTemporaryFile) {
  // The list is a pipe that gives the key and then waits: the run has made
  // its temporary file by then, and is stopped while it reads.
  if (!environment_or("MKROMCALLS_RUNNER", "").empty()) {
    GTEST_SKIP() << "the signal would reach the launcher, not the program";
  }
  ASSERT_EQ(mkfifo(at("exec.inc").c_str(), 0644), 0);
  const std::string old = expected_include("keep_notes_old.h");
  write_file(at("romcalls.h"), old);
  const std::string binary =
      environment_or("MKROMCALLS_BINARY", MKROMCALLS_BINARY);
  const pid_t child = fork();
  if (child == 0) {
    const int null_device = open("/dev/null", O_WRONLY);
    if (chdir(folder_.c_str()) != 0 || dup2(null_device, 1) < 0) _exit(126);
    execl(binary.c_str(), binary.c_str(), "--keep-notes", nullptr);
    _exit(127);
  }
  ASSERT_GT(child, 0);
  const int list = open(at("exec.inc").c_str(), O_WRONLY);
  const std::string key = "JUMP_TABLE_SIZE = 10\r\nA = 4\r\n";
  ASSERT_EQ(write(list, key.data(), key.size()),
            static_cast<ssize_t>(key.size()));
  // Wait for the temporary file beside romcalls.h, then stop the run.
  bool made = false;
  for (int tries = 0; tries < 500 && !made; ++tries) {
    made = names().size() > 2;
    if (!made) usleep(10000);
  }
  EXPECT_TRUE(made) << "no temporary file appeared";
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  close(list);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_EQ(read_file(at("romcalls.h")), old);
  EXPECT_EQ(names(), kListAndInclude);
}

}  // namespace

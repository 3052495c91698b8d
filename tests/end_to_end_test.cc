// Runs the real program in a fresh folder and compares romcalls.h, standard
// output, standard error and the exit status byte for byte.
//
// MKROMCALLS_BINARY in the environment names another program to test, and
// MKROMCALLS_RUNNER a command to start it with (an emulator, say).

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "assembler_view.h"
#include "change_report.h"
#include "end_to_end_config.h"
#include "include_parser.h"
#include "old_notes.h"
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
const std::string kNotCreated = "romcalls.h was not created.\r\n\r\n";
const std::string kKeptNone =
    "Kept the notes of 0 entries; 0 sets of notes of entries no longer in "
    "exec.inc at the end of romcalls.h.\r\n\r\n";
const std::string kKeptOneAndOne =
    "Kept the notes of 1 entry; 1 set of notes of entries no longer in "
    "exec.inc at the end of romcalls.h.\r\n\r\n";
const std::string kUpToDate =
    "romcalls.h was up to date already: nothing was written.\r\n\r\n";
const std::string kNothingChanged = "No entry is gone, moved or new.\r\n\r\n";
// What the new list of the keep_notes fixtures changed.
const std::string kKeepNotesChanges =
    "Gone: BETA (was 0); its notes are kept at the end of romcalls.h.\r\n"
    "Moved: ALPHA from 2AF to 3E8.\r\n"
    "New: 1 entry: DELTA.\r\n"
    "JUMP_TABLE_SIZE is now 2000 (was 1500).\r\n\r\n";
const std::vector<std::string> kListAndInclude = {"exec.inc", "romcalls.h"};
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
  bool input_closed = false;    // no descriptor 0 either
  long file_size_limit = -1;    // RLIMIT_FSIZE in bytes, or none
  const char* fault = nullptr;  // a fault of the fault library's, or none
  fs::path folder;              // where it runs; the test's folder if empty
};

// Why faults cannot be made in the program here, or null.
const char* why_faults_cannot_be_made() {
  if (!environment_or("MKROMCALLS_RUNNER", "").empty()) {
    return "the fault library would be loaded into the launcher";
  }
#ifndef MKROMCALLS_FAULTS_LIBRARY
  return "no fault library on this system";
#else
  return nullptr;
#endif
}

// Loads the fault library into the program about to be started (in the
// child, before exec), to make `fault`.
void make_fault(const char* fault) {
#ifdef MKROMCALLS_FAULTS_LIBRARY
  setenv("LD_PRELOAD", MKROMCALLS_FAULTS_LIBRARY, 1);
  setenv("MKROMCALLS_FAULT", fault, 1);
  // A sanitizer's runtime wants to come first; here it need not.
  setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
#else
  (void)fault;
#endif
}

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
  std::vector<std::string> names() const { return names_in(folder_); }

  static std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> list;
    for (const auto& item : fs::directory_iterator(folder)) {
      list.push_back(item.path().filename().string());
    }
    std::sort(list.begin(), list.end());
    return list;
  }

  // Runs `--keep-notes` in the folder with exec.inc a FIFO that is given
  // all of `list` but its last line, and that line only once `meanwhile`
  // has returned true. By then the run has opened the list, read the old
  // romcalls.h, converted what it was given, made its temporary file in
  // `temporary_folder` (the folder of the file it replaces; the test's
  // folder if empty), which it makes once the new file is seen to differ
  // from the old, and waits for the rest. So what it was given must fill
  // more than a block of the new file, and differ from the old one there
  // (see held_list). A `meanwhile` that returns false (it killed the run,
  // say) has no more written. The run starts with `ignored_signal`, if any,
  // ignored, as under nohup. `meanwhile` is given the process started,
  // which is the launcher's where there is one.
  ToolRun run_held(const std::string& list,
                   const std::function<bool(pid_t)>& meanwhile,
                   const fs::path& temporary_folder = {},
                   int ignored_signal = 0) const {
    const fs::path watched =
        temporary_folder.empty() ? folder_ : temporary_folder;
    // A run that ends early must not end the test with a write to a FIFO
    // nobody reads.
    std::signal(SIGPIPE, SIG_IGN);
    fs::remove(at("exec.inc"));
    if (mkfifo(at("exec.inc").c_str(), 0644) != 0) {
      ADD_FAILURE() << "no FIFO";
      return {};
    }
    const std::string binary =
        environment_or("MKROMCALLS_BINARY", MKROMCALLS_BINARY);
    // Its own, so that runs started meanwhile do not take them.
    const fs::path out_path = root_ / "held_stdout";
    const fs::path err_path = root_ / "held_stderr";
    const pid_t child = fork();
    if (child == 0) {
      const int out =
          open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err =
          open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const rlimit no_core = {0, 0};  // SIGQUIT would leave one
      if (out < 0 || err < 0 || chdir(folder_.c_str()) != 0 ||
          dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
          setrlimit(RLIMIT_CORE, &no_core) != 0) {
        _exit(126);
      }
      if (ignored_signal != 0) std::signal(ignored_signal, SIG_IGN);
      const std::string runner = environment_or("MKROMCALLS_RUNNER", "");
      if (runner.empty()) {
        execl(binary.c_str(), binary.c_str(), "--keep-notes", nullptr);
      } else {
        execlp(runner.c_str(), runner.c_str(), binary.c_str(), "--keep-notes",
               nullptr);
      }
      _exit(127);
    }
    // Returns once the run has opened the list.
    const int list_end = open(at("exec.inc").c_str(), O_WRONLY);
    const std::size_t last_line = list.rfind('\n', list.size() - 2) + 1;
    EXPECT_EQ(write(list_end, list.data(), last_line),
              static_cast<ssize_t>(last_line));
    bool made = false;
    for (int tries = 0; tries < 1000 && !made; ++tries) {
      for (const std::string& name : names_in(watched)) {
        if (name.rfind("romcalls.h.new-", 0) == 0) made = true;
      }
      if (!made) usleep(5000);
    }
    EXPECT_TRUE(made) << "no temporary file appeared";
    if (meanwhile(child)) {
      EXPECT_EQ(
          write(list_end, list.data() + last_line, list.size() - last_line),
          static_cast<ssize_t>(list.size() - last_line));
    }
    close(list_end);
    ToolRun result;
    int status = 0;
    if (waitpid(child, &status, 0) == child) {
      if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) result.status = 128 + WTERMSIG(status);
    }
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    return result;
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
      const fs::path& where = setup.folder.empty() ? folder_ : setup.folder;
      if (out < 0 || err < 0 || chdir(where.c_str()) != 0 || dup2(out, 1) < 0 ||
          dup2(err, 2) < 0) {
        _exit(126);
      }
      close(out);
      close(err);
      if (setup.output == Output::kClosed) close(1);
      if (setup.input_closed) close(0);
      if (setup.fault != nullptr) make_fault(setup.fault);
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
  int status = 0;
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
       "",
       2},
      {"mistyped option after help",
       {"--help", "--keep-note"},
       "\r\nERROR : Unknown option --keep-note. Run mkromcalls --help for the "
       "options.\r\n\r\n",
       "",
       2},
      {"unknown option with a line end in it",
       {"-a\nb"},
       "\r\nERROR : Unknown option -a\r\nb. Run mkromcalls --help for the "
       "options.\r\n\r\n",
       "",
       2},
      {"unknown option after --keep-notes",
       {"--keep-notes", "--hlep"},
       "\r\nERROR : Unknown option --hlep. Run mkromcalls --help for the "
       "options.\r\n\r\n",
       "",
       2},
      {"help before --keep-notes", {"-h", "--keep-notes"}, "", usage},
      {"help after --keep-notes", {"--keep-notes", "--help"}, "", usage},
      {"version before --keep-notes",
       {"--version", "--keep-notes"},
       version,
       ""},
      {"version after --keep-notes",
       {"--keep-notes", "--version"},
       version,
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
      EXPECT_EQ(result.status, row.status);
      EXPECT_EQ(result.err, "");
      if (row.out.empty()) {
        EXPECT_EQ(result.out.rfind(row.out_start, 0), 0u) << result.out;
        EXPECT_NE(result.out.find("man mkromcalls\r\n"), std::string::npos);
      } else {
        EXPECT_EQ(result.out, row.out);
      }
      if (include_exists) {
        EXPECT_EQ(read_file(at("romcalls.h")), "keep me\n");
        EXPECT_EQ(names(), kListAndInclude);
      } else {
        EXPECT_FALSE(fs::exists(at("romcalls.h")));
        EXPECT_EQ(names(), std::vector<std::string>{"exec.inc"});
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

// A file system mounted for one test, and unmounted after it.
class ScratchMount {
 public:
  explicit ScratchMount(const fs::path& at) : at_(at) {
    fs::create_directories(at_);
    mounted_ = mount("mkromcalls", at_.c_str(), "tmpfs", 0, "size=1m") == 0;
  }
  ~ScratchMount() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;
  bool mounted() const { return mounted_; }

 private:
  fs::path at_;
  bool mounted_ = false;
};

TEST_F(EndToEnd, FilesOnTwoFileSystemsWithOneNumberAreTwoFiles) {
  // Each fresh file system numbers its files from the same start, so the
  // first file of each has the same number: only the device tells them
  // apart.
  if (!environment_or("MKROMCALLS_RUNNER", "").empty() || geteuid() != 0) {
    GTEST_SKIP() << "file systems can be mounted here only by a superuser, "
                    "and not for a launched program";
  }
  const ScratchMount first(root_ / "first");
  const ScratchMount second(root_ / "second");
  if (!first.mounted() || !second.mounted()) {
    GTEST_SKIP() << "no tmpfs can be mounted here";
  }
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc",
                root_ / "first" / "list");
  write_file(root_ / "second" / "include", "");
  struct stat list;
  struct stat include;
  ASSERT_EQ(stat((root_ / "first" / "list").c_str(), &list), 0);
  ASSERT_EQ(stat((root_ / "second" / "include").c_str(), &include), 0);
  if (list.st_ino != include.st_ino) {
    GTEST_SKIP() << "the two file systems gave their files other numbers";
  }
  ASSERT_NE(list.st_dev, include.st_dev);
  fs::create_symlink(root_ / "first" / "list", at("exec.inc"));
  fs::create_symlink(root_ / "second" / "include", at("romcalls.h"));
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "--keep-notes" : "plain run");
    const ToolRun result = run(keep ? std::vector<std::string>{"--keep-notes"}
                                    : std::vector<std::string>{});
    // The plain run's file is what --keep-notes would write.
    EXPECT_EQ(
        result.out,
        kProcessing + (keep ? kKeptNone + kUpToDate + kNothingChanged : ""));
    EXPECT_EQ(read_file(root_ / "second" / "include"),
              expected_include("worked_example.h"));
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
    EXPECT_EQ(result.out, kProcessing + kKeptOneAndOne + kKeepNotesChanges);
    EXPECT_EQ(result.err, "");
    const std::string kept = read_file(at("romcalls.h"));
    EXPECT_EQ(kept, expected_include("keep_notes_expected.h"));
    EXPECT_EQ(names(), kListAndInclude);

    // A second run finds nothing to change.
    const ToolRun again = run({"--keep-notes"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out,
              kProcessing + kKeptOneAndOne + kUpToDate + kNothingChanged);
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
    EXPECT_EQ(result.out, kProcessing + kKeptNone +
                              (std::string(old) == "unedited"
                                   ? kUpToDate + kNothingChanged
                                   : "New: 2 entries: ALPHA, BETA.\r\n\r\n"));
    EXPECT_EQ(read_file(at("romcalls.h")), plain);
    EXPECT_EQ(names(), kListAndInclude);
  }
}

std::string keep_notes_list() {
  return read_file(fs::path(MKROMCALLS_TEST_DATA) / "keep_notes.inc");
}

// How a file stands, to the last nanosecond the system keeps.
struct Standing {
  ino_t file = 0;
  nlink_t links = 0;
  struct timespec modified = {};
  struct timespec changed = {};
  bool operator==(const Standing& other) const {
    return file == other.file && links == other.links &&
           modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec &&
           changed.tv_nsec == other.changed.tv_nsec;
  }
};

Standing standing_of(const fs::path& path) {
  struct stat status = {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return {status.st_ino, status.st_nlink, status.st_mtim, status.st_ctim};
}

TEST_F(EndToEnd, KeepNotesWithNothingToChangeTouchesNothing) {
  // By a rename and, where the file has a second name, in place.
  for (const bool second_name : {false, true}) {
    SCOPED_TRACE(second_name ? "a second hard link" : "one name");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    write_file(at("exec.inc"), keep_notes_list());
    write_file(at("romcalls.h"), expected_include("keep_notes_old.h"));
    if (second_name) fs::create_hard_link(at("romcalls.h"), at("mine.h"));
    ASSERT_EQ(run({"--keep-notes"}).status, 0);
    const std::string kept = read_file(at("romcalls.h"));
    const Standing file = standing_of(at("romcalls.h"));
    const Standing folder = standing_of(folder_);
    const std::vector<std::string> listed = names();
    const ToolRun again = run({"--keep-notes"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out,
              kProcessing + kKeptOneAndOne + kUpToDate + kNothingChanged);
    EXPECT_EQ(read_file(at("romcalls.h")), kept);
    EXPECT_TRUE(standing_of(at("romcalls.h")) == file);
    // Not even a temporary file was made and removed.
    EXPECT_TRUE(standing_of(folder_) == folder);
    EXPECT_EQ(names(), listed);
  }
}

TEST_F(EndToEnd, CheckAnswersByItsExitStatusAndWritesNothing) {
  const std::string old = expected_include("keep_notes_old.h");
  const std::string kept = expected_include("keep_notes_expected.h");
  const std::string up_to_date =
      "romcalls.h is up to date with exec.inc.\r\n\r\n";
  const std::string would_change =
      "romcalls.h is not up to date with exec.inc: mkromcalls --keep-notes "
      "would change it.\r\n\r\n";
  const struct {
    const char* behaviour;
    const char* list;     // written as exec.inc; null: none
    const char* include;  // romcalls.h: "old", "kept", "theirs"; null: none
    int status;
    std::string out;
  } rows[] = {
      {"up to date", "fixture", "kept", 0, up_to_date + kNothingChanged},
      {"it would change", "fixture", "old", 1,
       would_change + kKeepNotesChanges},
      {"no romcalls.h", "fixture", nullptr, 1,
       "There is no romcalls.h: mkromcalls --keep-notes would make it.\r\n"
       "\r\nNew: 3 entries: DELTA, ALPHA, GAMMA.\r\n\r\n"},
      {"no exec.inc", nullptr, "kept", 2, kCannotOpenInput},
      {"no JUMP_TABLE_SIZE", "A = 4\r\n", "kept", 2, kNoKey},
      {"someone else's romcalls.h", "fixture", "theirs", 2, kForeignInclude},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.behaviour);
    fs::remove(at("exec.inc"));
    fs::remove(at("romcalls.h"));
    if (row.list != nullptr) {
      write_file(at("exec.inc"),
                 row.list == "fixture"s ? keep_notes_list() : row.list);
    }
    std::string include;
    if (row.include != nullptr) {
      include = row.include == "old"s    ? old
                : row.include == "kept"s ? kept
                                         : "; my own include file\r\n";
      write_file(at("romcalls.h"), include);
    }
    const Standing folder = standing_of(folder_);
    const std::vector<std::string> listed = names();
    const Standing file =
        row.include != nullptr ? standing_of(at("romcalls.h")) : Standing{};
    const ToolRun result = run({"--check"});
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.out, row.out);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(standing_of(folder_) == folder);
    EXPECT_EQ(names(), listed);
    if (row.include != nullptr) {
      EXPECT_EQ(read_file(at("romcalls.h")), include);
      EXPECT_TRUE(standing_of(at("romcalls.h")) == file);
    }
  }
  // After --keep-notes, the check finds the file up to date.
  write_file(at("exec.inc"), keep_notes_list());
  write_file(at("romcalls.h"), old);
  EXPECT_EQ(run({"--check"}).status, 1);
  EXPECT_EQ(run({"--keep-notes"}).status, 0);
  EXPECT_EQ(run({"--check"}).status, 0);
}

TEST_F(EndToEnd, KeepNotesRefusesAFileTheToolDidNotWrite) {
  fs::copy_file(fs::path(MKROMCALLS_TEST_DATA) / "worked_example.inc",
                at("exec.inc"));
  const std::string theirs = "; my own include file\r\nFOO\tequ\t1\r\n";
  write_file(at("romcalls.h"), theirs);
  const ToolRun result = run({"--keep-notes"});
  EXPECT_EQ(result.status, 1);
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
  for (const bool include_there : {true, false}) {
    for (const FailedKeepCase& row : cases) {
      SCOPED_TRACE(std::string(row.behaviour) +
                   (include_there ? "" : ", no romcalls.h"));
      fs::remove(at("exec.inc"));
      if (row.list_link != nullptr) {
        fs::create_symlink(row.list_link, at("exec.inc"));
      } else {
        write_file(at("exec.inc"), row.list);
      }
      fs::remove(at("romcalls.h"));
      if (include_there) write_file(at("romcalls.h"), old);
      const ToolRun result = run({"--keep-notes"});
      EXPECT_EQ(result.status, 1);
      std::string out = row.out;
      if (!include_there && out.size() > kLeftAsItWas.size() &&
          out.substr(out.size() - kLeftAsItWas.size()) == kLeftAsItWas) {
        out.replace(out.size() - kLeftAsItWas.size(), kLeftAsItWas.size(),
                    kNotCreated);
      }
      EXPECT_EQ(result.out, out);
      EXPECT_EQ(result.err, "");
      if (include_there) {
        EXPECT_TRUE(read_file(at("romcalls.h")) == old);
        EXPECT_EQ(names(), kListAndInclude);
      } else {
        EXPECT_EQ(names(), std::vector<std::string>{"exec.inc"});
      }
    }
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
  EXPECT_EQ(result.status, 1);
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

const std::string kChanged =
    "\r\nERROR : romcalls.h changed during the run, so it was not replaced. "
    "Run mkromcalls --keep-notes again.\r\n\r\n";
const std::string kNotDurable =
    "\r\nERROR : romcalls.h was replaced, but its folder could not be synced: "
    "the change may not survive a power cut.\r\n\r\n";

// The list of the keep_notes fixtures and 4,000 more entries, for a held
// run: the list is read in blocks of 64 KiB, each whole before it is
// scanned, and all but its last line must hold one, which fills more than
// a block of the new file.
std::string held_list() {
  std::string list = keep_notes_list();
  for (int entry = 0; entry < 4000; ++entry) {
    list += "FILLER_" + std::to_string(entry) + " = " +
            std::to_string(4 * (entry % 2000)) + "\r\n";
  }
  return list;
}

// What --keep-notes makes of `old` with `list`, and what it says it changed.
std::string kept_conversion(const std::string& old, const std::string& list,
                            std::string& changes) {
  const std::unique_ptr<mkromcalls::OldNotes> notes =
      mkromcalls::OldNotes::read(old);
  EXPECT_TRUE(notes != nullptr);
  if (!notes) return "";
  mkromcalls::ChangeReport report;
  std::string include;
  mkromcalls::convert_in_memory(list, include, notes.get(), &report);
  changes = report.text();
  return include;
}

// Why a held run cannot be stopped by a signal here, or null.
const char* why_runs_cannot_be_signalled() {
  if (!environment_or("MKROMCALLS_RUNNER", "").empty()) {
    return "the signal would reach the launcher, not the program";
  }
  return nullptr;
}

TEST_F(EndToEnd, KeepNotesStoppedFromOutsideLeavesNoTemporaryFile) {
  if (const char* why = why_runs_cannot_be_signalled()) GTEST_SKIP() << why;
  const std::string old = expected_include("keep_notes_old.h");
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal_number));
    write_file(at("romcalls.h"), old);
    const ToolRun result = run_held(held_list(), [&](pid_t run) {
      kill(run, signal_number);
      return false;
    });
    EXPECT_EQ(result.status, 128 + signal_number);
    EXPECT_EQ(read_file(at("romcalls.h")), old);
    EXPECT_EQ(names(), kListAndInclude);
  }
}

TEST_F(EndToEnd, KeepNotesStartedWithASignalIgnoredKeepsItIgnored) {
  // Under nohup, or from a build tool that ignores SIGHUP, a hang-up must
  // not end the run.
  if (const char* why = why_runs_cannot_be_signalled()) GTEST_SKIP() << why;
  write_file(at("romcalls.h"), expected_include("keep_notes_old.h"));
  const std::string old = expected_include("keep_notes_old.h");
  const ToolRun result = run_held(
      held_list(),
      [](pid_t run) {
        kill(run, SIGHUP);
        return true;
      },
      {}, SIGHUP);
  std::string changes;
  const std::string expected = kept_conversion(old, held_list(), changes);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kProcessing + kKeptOneAndOne + changes);
  EXPECT_EQ(read_file(at("romcalls.h")), expected);
  EXPECT_EQ(names(), kListAndInclude);
}

TEST_F(EndToEnd, KeepNotesRunKilledOutrightIsCleanedUpByTheNextRun) {
  if (const char* why = why_runs_cannot_be_signalled()) GTEST_SKIP() << why;
  const std::string old = expected_include("keep_notes_old.h");
  write_file(at("romcalls.h"), old);
  const ToolRun killed = run_held(held_list(), [](pid_t run) {
    kill(run, SIGKILL);
    return false;
  });
  EXPECT_EQ(killed.status, 128 + SIGKILL);
  EXPECT_EQ(read_file(at("romcalls.h")), old);
  ASSERT_EQ(names().size(), 3u) << "no file left by the killed run";

  fs::remove(at("exec.inc"));
  write_file(at("exec.inc"), keep_notes_list());
  const ToolRun next = run({"--keep-notes"});
  EXPECT_EQ(next.out, kProcessing + kKeptOneAndOne + kKeepNotesChanges);
  EXPECT_EQ(read_file(at("romcalls.h")),
            expected_include("keep_notes_expected.h"));
  EXPECT_EQ(names(), kListAndInclude);
}

TEST_F(EndToEnd, KeepNotesRunsSideBySideNeverOverwriteEachOther) {
  // Two folders whose romcalls.h lead to one file: while a run in the
  // first waits for its list, a whole run in the second replaces the file.
  const fs::path shared = root_ / "shared";
  const fs::path second = root_ / "second";
  fs::create_directories(shared);
  fs::create_directories(second);
  write_file(shared / "romcalls.h", expected_include("keep_notes_old.h"));
  fs::create_symlink("../shared/romcalls.h", at("romcalls.h"));
  fs::create_symlink("../shared/romcalls.h", second / "romcalls.h");
  write_file(second / "exec.inc", keep_notes_list());
  ToolRun second_run;
  const ToolRun held = run_held(
      held_list(),
      [&](pid_t) {
        ChildSetup setup;
        setup.folder = second;
        second_run = run_with(setup, {"--keep-notes"});
        // The held run's temporary file is a live run's: it stays.
        EXPECT_EQ(names_in(shared).size(), 2u);
        return true;
      },
      shared);
  EXPECT_EQ(second_run.out, kProcessing + kKeptOneAndOne + kKeepNotesChanges);
  EXPECT_EQ(held.status, 1);
  EXPECT_EQ(held.out, kProcessing + kChanged);
  EXPECT_EQ(read_file(shared / "romcalls.h"),
            expected_include("keep_notes_expected.h"));
  EXPECT_EQ(names_in(shared), std::vector<std::string>{"romcalls.h"});
}

// Edits as people and their editors make them, on the sample's romcalls.h
// with the notes of one entry filled in, and a new list in which that
// entry has moved to another slot.

std::string replaced(std::string text, const std::string& from,
                     const std::string& to, bool every = true) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = every ? text.find(from, at + to.size()) : std::string::npos) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// `text` with each line changed by `change` (lines without their CR LF).
std::string each_line(const std::string& text,
                      const std::function<std::string(std::string)>& change) {
  std::string out;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    out += change(text.substr(start, end - start)) + "\r\n";
    start = end + 2;
  }
  return out;
}

const std::string kTimerNotes =
    "; Function : Timer_Batt (void)\r\n;\r\n"
    "; Use : reads the battery timer\r\n";
const std::string kTimerEquates =
    "doorsos::Timer_Batt \tequ\t_ROM_CALL_1\r\n"
    "tios::Timer_Batt    \tequ\t_ROM_CALL_1\r\n"
    "romfunc::Timer_Batt \tequ\t_ROM_CALL_1\r\n";

// The lines between the separators of the block whose doorsos:: equate is
// `equate`, or "" when there is none.
std::string notes_of_block(const std::string& include,
                           const std::string& equate) {
  const std::string separator =
      ";--------------------------------------------------------------\r\n";
  const std::size_t at = include.find(equate);
  if (at == std::string::npos || at < separator.size()) return "";
  const std::size_t closing = include.rfind(separator, at - 1);
  const std::size_t opening = include.rfind(separator, closing - 1);
  if (closing == std::string::npos || opening == std::string::npos) return "";
  return include.substr(opening + separator.size(),
                        closing - opening - separator.size());
}

struct EditCase {
  const char* behaviour;
  std::function<std::string(const std::string&)> edit;  // of the old file
  std::vector<std::string> must_stand;  // in the new file, besides the notes
  std::size_t kept_in_entries = 1;
  std::size_t kept_at_end = 0;
  // Of the new list, where the row needs another.
  std::function<std::string(const std::string&)> list_edit = nullptr;
  // What the run says of the entry whose notes it carried over.
  std::string change = "Moved: Timer_Batt from 1 to FA.";
};

TEST_F(EndToEnd, KeepNotesReadsAnEditedFileAsItsAssemblerDoes) {
  using mkromcalls::testing_support::tool_definitions_in;
  const std::string old = replaced(
      expected_include("sample.h"),
      "; Function : Timer_Batt (  )\r\n;\r\n; Use : \r\n", kTimerNotes);
  const std::string sample_list = read_file(MKROMCALLS_SAMPLE_LIST);
  const std::string moved =
      replaced(sample_list, "\nTimer_Batt = 4\r\n", "\nTimer_Batt = 1000\r\n");
  ASSERT_NE(moved, sample_list);
  const std::string new_equate = "doorsos::Timer_Batt \tequ\t_ROM_CALL_FA";
  const EditCase cases[] = {
      {"nothing", [](const std::string& file) { return file; }, {}},
      {"a comment after an equate",
       [](const std::string& file) {
         return replaced(file, "doorsos::Timer_Batt \tequ\t_ROM_CALL_1\r\n",
                         "doorsos::Timer_Batt \tequ\t_ROM_CALL_1\t; used in "
                         "the clock demo\r\n");
       },
       {new_equate + "\t; used in the clock demo\r\n"}},
      {"EQU in capitals",
       [](const std::string& file) {
         return replaced(file, kTimerEquates,
                         replaced(kTimerEquates, "equ", "EQU"));
       },
       {}},
      {"one equate deleted",
       [](const std::string& file) {
         return replaced(file, "tios::Timer_Batt    \tequ\t_ROM_CALL_1\r\n",
                         "");
       },
       {}},
      {"every equate deleted",
       [](const std::string& file) {
         return replaced(file, kTimerEquates, "");
       },
       {},
       1,
       0,
       nullptr,
       "Timer_Batt is at FA; its old block gave no call number."},
      {"equates indented, reordered, spaced out",
       [](const std::string& file) {
         return replaced(file, kTimerEquates,
                         "  romfunc::Timer_Batt   equ   _ROM_CALL_1  \r\n"
                         "\tdoorsos::Timer_Batt equ _ROM_CALL_1\r\n"
                         "tios::Timer_Batt\tEqu\t_ROM_CALL_1;short\r\n");
       },
       {"tios::Timer_Batt    \tequ\t_ROM_CALL_FA\t;short\r\n"}},
      {"trailing white space trimmed everywhere, an entry gone",
       [](const std::string& file) {
         return each_line(file, [](std::string line) {
           while (!line.empty() &&
                  (line.back() == ' ' || line.back() == '\t')) {
             line.pop_back();
           }
           return line;
         });
       },
       {},
       1,
       0,
       [](const std::string& list) {
         return replaced(list, "\nRecvDel = 0\r\n", "\n");
       }},
      {"tabs expanded",
       [](const std::string& file) {
         return each_line(file, [](const std::string& line) {
           std::string expanded;
           for (const char byte : line) {
             if (byte != '\t') {
               expanded += byte;
               continue;
             }
             do expanded += ' ';
             while (expanded.size() % 8 != 0);
           }
           return expanded;
         });
       },
       {}},
      {"a byte-order mark and an end-of-file byte",
       [](const std::string& file) { return "\xEF\xBB\xBF" + file + "\x1a"; },
       {}},
      {"LF line ends",
       [](const std::string& file) { return replaced(file, "\r\n", "\n"); },
       {}},
      {"CR line ends",
       [](const std::string& file) { return replaced(file, "\r\n", "\r"); },
       {}},
      {"lines added to the header, and a comment on its lines",
       [](const std::string& file) {
         return replaced(
             replaced(file, "; TI-92+ ROM Entry Points\r\n",
                      "; TI-92+ ROM Entry Points\r\n; from ROM 2.09\r\n",
                      false),
             "\t\t;12c\r\n", "\t\t;12c ; was 298\r\n");
       },
       {"JUMP_TABLE_SIZE\tequ\t300\t\t;12c\r\n\r\n; from ROM 2.09\r\n"
        "; was 298\r\n"}},
      {"a stray definition between blocks",
       [](const std::string& file) {
         return replaced(file, kTimerEquates + "\r\n",
                         kTimerEquates + "\r\ntios::Timer_Batt equ 4\r\n");
       },
       {"\r\n;tios::Timer_Batt equ 4\r\n"}},
      {"a block copied",
       [&](const std::string& file) {
         const std::size_t at = file.find(kTimerNotes);
         const std::size_t start = file.rfind(";---", at);
         const std::size_t end =
             file.find(kTimerEquates, at) + kTimerEquates.size() + 2;
         std::string copied = file;
         return copied.insert(end, file.substr(start, end - start));
       },
       {";@ Timer_Batt\r\n;|; Function : Timer_Batt (void)\r\n"},
       1,
       1},
      {"a comment on a separator line",
       [](const std::string& file) {
         return replaced(
             file, "\r\n" + kTimerNotes.substr(0, kTimerNotes.find('\r')),
             " ; battery\r\n" + kTimerNotes.substr(0, kTimerNotes.find('\r')),
             false);
       },
       {"; battery\r\n" + kTimerNotes}},
  };
  const std::string binary = environment_or("MKROMCALLS_BINARY", "");
  for (const EditCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    const std::string list = row.list_edit ? row.list_edit(moved) : moved;
    std::string plain;
    mkromcalls::convert_in_memory(list, plain);
    write_file(at("exec.inc"), list);
    write_file(at("romcalls.h"), row.edit(old));
    const ToolRun result = run({"--keep-notes"});
    const std::string entries =
        row.kept_in_entries == 1
            ? "1 entry"
            : std::to_string(row.kept_in_entries) + " entries";
    const std::string sets = row.kept_at_end == 1
                                 ? "1 set"
                                 : std::to_string(row.kept_at_end) + " sets";
    const std::string summary = kProcessing + "Kept the notes of " + entries +
                                "; " + sets +
                                " of notes of entries no longer in exec.inc "
                                "at the end of romcalls.h.\r\n\r\n";
    EXPECT_EQ(result.out.substr(0, summary.size()), summary);
    EXPECT_NE(result.out.find("\r\n" + row.change + "\r\n"), std::string::npos)
        << result.out;
    const std::string once = read_file(at("romcalls.h"));
    // Read as the assembler reads it, the file defines what the plain run's
    // does, nothing stale beside it.
    EXPECT_EQ(tool_definitions_in(once), tool_definitions_in(plain));
    EXPECT_NE(notes_of_block(once, new_equate).find(kTimerNotes),
              std::string::npos)
        << "the notes are not in their entry's new block";
    for (const std::string& text : row.must_stand) {
      EXPECT_NE(once.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(names(), kListAndInclude);
    run({"--keep-notes"});
    EXPECT_TRUE(read_file(at("romcalls.h")) == once)
        << "a second run changed the file";
  }
}

struct SaveCase {
  const char* behaviour;
  const char* before;  // romcalls.h when the run starts: "old", "" or null
  std::function<void(const fs::path& file, const std::string& old)> save;
  const char* after;  // what the person's save left: "old+", "old", "" or
                      // null for no file
};

TEST_F(EndToEnd, KeepNotesNeverOverwritesASaveMadeDuringTheRun) {
  const std::string note = "; a note saved meanwhile\r\n";
  const SaveCase cases[] = {
      {"saved in place", "old",
       [&](const fs::path& file, const std::string& old) {
         write_file(file, old + note);
       },
       "old+"},
      {"saved by a rename", "old",
       [&](const fs::path& file, const std::string& old) {
         write_file(file.string() + "~", old + note);
         fs::rename(file.string() + "~", file);
       },
       "old+"},
      {"found empty while an editor saved it", "",
       [](const fs::path& file, const std::string& old) {
         write_file(file, old);
       },
       "old"},
      {"emptied during the run", "old",
       [](const fs::path& file, const std::string&) { write_file(file, ""); },
       ""},
      {"removed during the run", "old",
       [](const fs::path& file, const std::string&) { fs::remove(file); },
       nullptr},
      {"made during the run", nullptr,
       [](const fs::path& file, const std::string& old) {
         write_file(file, old);
       },
       "old"},
  };
  const std::string old = expected_include("keep_notes_old.h");
  for (const SaveCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    fs::remove(at("romcalls.h"));
    if (row.before != nullptr) {
      write_file(at("romcalls.h"), row.before == "old"s ? old : "");
    }
    const ToolRun result = run_held(held_list(), [&](pid_t) {
      row.save(at("romcalls.h"), old);
      return true;
    });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, kProcessing + kChanged);
    if (row.after == nullptr) {
      EXPECT_FALSE(fs::exists(at("romcalls.h")));
      EXPECT_EQ(names(), std::vector<std::string>{"exec.inc"});
      continue;
    }
    const std::string after = row.after == "old+"s  ? old + note
                              : row.after == "old"s ? old
                                                    : "";
    EXPECT_EQ(read_file(at("romcalls.h")), after);
    EXPECT_EQ(names(), kListAndInclude);
  }
}

// The copy that a failed write in place left in the folder, or "".
std::string copy_left_in(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (name.rfind("romcalls.h.saved-", 0) == 0) return name;
  }
  return "";
}

TEST_F(EndToEnd, KeepNotesReportsFailedSyncsAndWrites) {
  if (const char* why = why_faults_cannot_be_made()) GTEST_SKIP() << why;
  const std::string old = expected_include("keep_notes_old.h");
  const std::string expected = expected_include("keep_notes_expected.h");
  write_file(at("exec.inc"), keep_notes_list());

  // The new file never reaches the disk: the old one stays.
  write_file(at("romcalls.h"), old);
  ChildSetup setup;
  setup.fault = "fsync-file";
  ToolRun result = run_with(setup, {"--keep-notes"});
  EXPECT_EQ(result.out, kProcessing + kCannotWrite + kLeftAsItWas);
  EXPECT_EQ(read_file(at("romcalls.h")), old);
  EXPECT_EQ(names(), kListAndInclude);

  // The rename may not reach it: the run says so.
  setup.fault = "fsync-folder";
  result = run_with(setup, {"--keep-notes"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            kProcessing + kKeptOneAndOne + kKeepNotesChanges + kNotDurable);
  EXPECT_EQ(read_file(at("romcalls.h")), expected);
  EXPECT_EQ(names(), kListAndInclude);

  // Written in place, the file is touched only once the complete copy
  // beside it is known to be on the disk.
  write_file(at("romcalls.h"), old);
  fs::create_hard_link(at("romcalls.h"), at("mine.h"));
  result = run_with(setup, {"--keep-notes"});
  EXPECT_EQ(result.out, kProcessing + kCannotWrite + kLeftAsItWas);
  EXPECT_EQ(read_file(at("romcalls.h")), old);
  EXPECT_EQ(names(),
            (std::vector<std::string>{"exec.inc", "mine.h", "romcalls.h"}));
  fs::remove(at("mine.h"));

  // Written in place (the file has a second name), and that fails: the
  // complete new version stays beside it, and the next run stops there.
  write_file(at("romcalls.h"), old);
  fs::create_hard_link(at("romcalls.h"), at("mine.h"));
  setup.fault = "ftruncate";
  result = run_with(setup, {"--keep-notes"});
  const std::string copy = copy_left_in(names());
  ASSERT_NE(copy, "") << "no copy left";
  EXPECT_EQ(result.out, kProcessing +
                            "\r\nERROR : Could not write romcalls.h; its "
                            "complete new version is in " +
                            copy + ".\r\n\r\n");
  EXPECT_EQ(read_file(at(copy.c_str())), expected);
  const std::string half_written = read_file(at("romcalls.h"));
  result = run({"--keep-notes"});
  EXPECT_EQ(result.out,
            "\r\nERROR : " + copy +
                " holds a complete new romcalls.h from a run that did not "
                "finish writing romcalls.h. Compare the two, keep what is "
                "right, and remove the copy.\r\n\r\n" +
                kLeftAsItWas);
  EXPECT_EQ(read_file(at("romcalls.h")), half_written);
  EXPECT_EQ(read_file(at(copy.c_str())), expected);
}

TEST_F(EndToEnd, KeepNotesReportsAFailedReadOfTheOldFile) {
  if (const char* why = why_faults_cannot_be_made()) GTEST_SKIP() << why;
  const std::string old = expected_include("keep_notes_old.h");
  write_file(at("exec.inc"), keep_notes_list());
  write_file(at("romcalls.h"), old);
  const std::string cannot_read =
      "\r\nERROR : Could not read romcalls.h.\r\n\r\n";
  // Its header read, the rest is read while the new file is made.
  ChildSetup setup;
  setup.fault = "read-include";
  ToolRun result = run_with(setup, {"--keep-notes"});
  EXPECT_EQ(result.out, kProcessing + cannot_read + kLeftAsItWas);
  EXPECT_EQ(read_file(at("romcalls.h")), old);
  EXPECT_EQ(names(), kListAndInclude);

  // Not even its header: the file is not taken for someone else's.
  setup.fault = "read-include-at-once";
  result = run_with(setup, {"--keep-notes"});
  EXPECT_EQ(result.out, cannot_read);
  EXPECT_EQ(read_file(at("romcalls.h")), old);
  EXPECT_EQ(names(), kListAndInclude);
}

TEST_F(EndToEnd, KeepNotesSignalRightAfterTheTemporaryFileIsMadeLeavesNothing) {
  if (const char* why = why_faults_cannot_be_made()) GTEST_SKIP() << why;
  const std::string old = expected_include("keep_notes_old.h");
  write_file(at("exec.inc"), keep_notes_list());
  write_file(at("romcalls.h"), old);
  ChildSetup setup;
  setup.fault = "term-on-create";
  const ToolRun result = run_with(setup, {"--keep-notes"});
  EXPECT_EQ(result.status, 128 + SIGTERM);
  // The temporary file is made once the new file differs from the old.
  EXPECT_EQ(result.out, kProcessing);
  EXPECT_EQ(read_file(at("romcalls.h")), old);
  EXPECT_EQ(names(), kListAndInclude);
}

struct IdentityCase {
  const char* behaviour;
  bool linux_only;
  // Gives the file what a rename would lose; false when it cannot here.
  std::function<bool(const fs::path& file)> make;
};

// The value of an extended attribute, or "" when there is none.
std::string attribute_of(const fs::path& file, const char* name) {
  char value[512];
  const ssize_t size = getxattr(file.c_str(), name, value, sizeof value);
  return size < 0 ? "" : std::string(value, static_cast<std::size_t>(size));
}

// The line that the fault library's saves add to romcalls.h.
const std::string kSavedLine = "; saved by an editor meanwhile\r\n";

TEST_F(EndToEnd, KeepNotesSeesASaveMadeBetweenItsReadsAndItsWrite) {
  if (const char* why = why_faults_cannot_be_made()) GTEST_SKIP() << why;
  const std::string old = expected_include("keep_notes_old.h");
  write_file(at("exec.inc"), keep_notes_list());
  const struct {
    const char* moment;
    const char* fault;
    bool in_place;
    std::string out;
  } rows[] = {
      // Nothing is made from a file read half before, half after a save.
      {"right after the first read", "change-include-after-read", false,
       kChanged},
      {"right before it is written in place", "change-include-on-copy", true,
       kProcessing + kChanged},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.moment);
    fs::remove(at("mine.h"));
    write_file(at("romcalls.h"), old);
    if (row.in_place) fs::create_hard_link(at("romcalls.h"), at("mine.h"));
    ChildSetup setup;
    setup.fault = row.fault;
    const ToolRun result = run_with(setup, {"--keep-notes"});
    EXPECT_EQ(result.out, row.out);
    EXPECT_EQ(read_file(at("romcalls.h")), old + kSavedLine);
    EXPECT_EQ(copy_left_in(names()), "");
    EXPECT_EQ(names().size(), row.in_place ? 3u : 2u);
  }
}

TEST_F(EndToEnd, KeepNotesSignalDuringTheReplacementLetsItFinish) {
  if (const char* why = why_faults_cannot_be_made()) GTEST_SKIP() << why;
  const std::string expected = expected_include("keep_notes_expected.h");
  write_file(at("exec.inc"), keep_notes_list());
  const fs::path log = root_ / "log";
  for (const bool in_place : {false, true}) {
    SCOPED_TRACE(in_place ? "written in place" : "renamed");
    fs::remove(at("mine.h"));
    fs::remove(log);
    write_file(at("romcalls.h"), expected_include("keep_notes_old.h"));
    if (in_place) fs::create_hard_link(at("romcalls.h"), at("mine.h"));
    ChildSetup setup;
    setup.fault = "term-on-rename";
    setenv("MKROMCALLS_FAULT_LOG", log.c_str(), 1);
    const ToolRun result = run_with(setup, {"--keep-notes"});
    unsetenv("MKROMCALLS_FAULT_LOG");
    // The signal came with the first rename; the run ended by it, but only
    // once the new file was whole in place and its folder synced.
    EXPECT_EQ(result.status, 128 + SIGTERM);
    EXPECT_EQ(result.out, kProcessing);
    EXPECT_EQ(read_file(at("romcalls.h")), expected);
    if (in_place) {
      EXPECT_EQ(read_file(at("mine.h")), expected);
    }
    EXPECT_EQ(names().size(), in_place ? 3u : 2u);
    const std::string steps = read_file(log);
    EXPECT_EQ(steps.substr(steps.rfind("rename\n")),
              in_place ? "rename\nfsync folder\nfsync folder\n"
                       : "rename\nfsync folder\n");
  }
}

TEST_F(EndToEnd, KeepNotesKeepsWhatTheFileIs) {
  const bool launched = !environment_or("MKROMCALLS_RUNNER", "").empty();
  const IdentityCase cases[] = {
      {"a second hard link", false,
       [](const fs::path& file) {
         fs::create_hard_link(file, file.parent_path() / "mine.h");
         return true;
       }},
      {"an extended attribute", true,
       [](const fs::path& file) {
         return setxattr(file.c_str(), "user.origin", "ROM 2.09", 8, 0) == 0;
       }},
      {"an access list", true,
       [](const fs::path& file) {
         const std::string command =
             "setfacl -m u:65534:r " + file.string() + " 2>/dev/null";
         return fs::exists("/usr/bin/setfacl") &&
                std::system(command.c_str()) == 0;
       }},
  };
  const std::string expected = expected_include("keep_notes_expected.h");
  for (const IdentityCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    if (row.linux_only && launched) {
      std::printf("skipped under the launcher: %s\n", row.behaviour);
      continue;
    }
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    write_file(at("exec.inc"), keep_notes_list());
    write_file(at("romcalls.h"), expected_include("keep_notes_old.h"));
    if (!row.make(at("romcalls.h"))) {
      std::printf("not tried, this system cannot: %s\n", row.behaviour);
      continue;
    }
    struct stat before;
    ASSERT_EQ(stat(at("romcalls.h").c_str(), &before), 0);
    const std::string origin = attribute_of(at("romcalls.h"), "user.origin");
    const std::string access =
        attribute_of(at("romcalls.h"), "system.posix_acl_access");
    const ToolRun result = run({"--keep-notes"});
    EXPECT_EQ(result.out, kProcessing + kKeptOneAndOne + kKeepNotesChanges);
    EXPECT_EQ(read_file(at("romcalls.h")), expected);
    struct stat after;
    ASSERT_EQ(stat(at("romcalls.h").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (fs::exists(at("mine.h"))) {
      EXPECT_EQ(read_file(at("mine.h")), expected);
    }
    if (!launched) {
      EXPECT_EQ(attribute_of(at("romcalls.h"), "user.origin"), origin);
      EXPECT_EQ(attribute_of(at("romcalls.h"), "system.posix_acl_access"),
                access);
    }
    EXPECT_EQ(copy_left_in(names()), "");
  }
}

// Why the program cannot be run as other users here, or null.
const char* why_other_users_cannot_be_tried() {
  if (!environment_or("MKROMCALLS_RUNNER", "").empty()) {
    return "the launcher would run as that user too";
  }
  if (geteuid() != 0 || !fs::exists("/usr/bin/setpriv")) {
    return "only a superuser with setpriv can run it as another user";
  }
  return nullptr;
}

// A launcher that runs the program as user `user` with primary group
// `group` and, if given, one supplementary group.
std::vector<std::string> as_user(int user, int group, int member_of = -1) {
  return {"/usr/bin/setpriv", "--reuid=" + std::to_string(user),
          "--regid=" + std::to_string(group),
          member_of < 0 ? "--clear-groups"
                        : "--groups=" + std::to_string(member_of)};
}

constexpr int kNobody = 65534;
constexpr int kOwner = 4343;
constexpr int kTeam = 4242;

TEST_F(EndToEnd, KeepNotesRefusesAFileThePlainRunCannotWrite) {
  if (const char* why = why_other_users_cannot_be_tried()) {
    GTEST_SKIP() << why;
  }
  fs::permissions(folder_, fs::perms::all);
  write_file(at("exec.inc"), keep_notes_list());
  const std::string old = expected_include("keep_notes_old.h");
  struct Owner {
    const char* behaviour;
    int user;
    mode_t mode;
  };
  for (const Owner& row :
       {Owner{"someone else's", 0, 0644},
        Owner{"the runner's own, read-only", kNobody, 0444}}) {
    SCOPED_TRACE(row.behaviour);
    write_file(at("romcalls.h"), old);
    ASSERT_EQ(chown(at("romcalls.h").c_str(), row.user, row.user), 0);
    ASSERT_EQ(chmod(at("romcalls.h").c_str(), row.mode), 0);
    for (const bool keep : {true, false}) {
      SCOPED_TRACE(keep ? "--keep-notes" : "plain run");
      const ToolRun result = run(keep ? std::vector<std::string>{"--keep-notes"}
                                      : std::vector<std::string>{},
                                 as_user(kNobody, kNobody));
      EXPECT_EQ(result.out, kCannotOpenOutput);
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(read_file(at("romcalls.h")), old);
      EXPECT_EQ(names(), kListAndInclude);
    }
  }
}

TEST_F(EndToEnd, KeepNotesInAFolderItCannotWriteNamesTheFolder) {
  if (const char* why = why_other_users_cannot_be_tried()) {
    GTEST_SKIP() << why;
  }
  write_file(at("exec.inc"), keep_notes_list());
  const std::string old = expected_include("keep_notes_old.h");
  write_file(at("romcalls.h"), old);
  // The file is the runner's to write; the folder is not.
  ASSERT_EQ(chown(at("romcalls.h").c_str(), kNobody, kNobody), 0);
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
  const ToolRun result = run({"--keep-notes"}, as_user(kNobody, kNobody));
  EXPECT_EQ(result.out, "\r\nERROR : Could not create the new romcalls.h in " +
                            fs::canonical(folder_).string() + ".\r\n\r\n" +
                            kLeftAsItWas);
  EXPECT_EQ(read_file(at("romcalls.h")), old);
  EXPECT_EQ(names(), kListAndInclude);
}

TEST_F(EndToEnd, KeepNotesRunByAGroupMemberKeepsOwnerAndGroup) {
  if (const char* why = why_other_users_cannot_be_tried()) {
    GTEST_SKIP() << why;
  }
  // A team's folder and files: the runner writes them as a member of the
  // team.
  write_file(at("exec.inc"), keep_notes_list());
  ASSERT_EQ(chown(folder_.c_str(), 0, kTeam), 0);
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_all |
                               fs::perms::others_read | fs::perms::others_exec);
  const std::string expected = expected_include("keep_notes_expected.h");
  struct Owner {
    const char* behaviour;
    int user;
    bool same_file;  // written in place: a rename could not keep the owner
  };
  for (const Owner& row :
       {Owner{"a teammate's file", kOwner, true},
        Owner{"the runner's file in the team's group", kNobody, false}}) {
    SCOPED_TRACE(row.behaviour);
    write_file(at("romcalls.h"), expected_include("keep_notes_old.h"));
    ASSERT_EQ(chown(at("romcalls.h").c_str(), row.user, kTeam), 0);
    ASSERT_EQ(chmod(at("romcalls.h").c_str(), 0664), 0);
    struct stat before;
    ASSERT_EQ(stat(at("romcalls.h").c_str(), &before), 0);
    const ToolRun result =
        run({"--keep-notes"}, as_user(kNobody, kNobody, kTeam));
    EXPECT_EQ(result.out, kProcessing + kKeptOneAndOne + kKeepNotesChanges);
    EXPECT_EQ(read_file(at("romcalls.h")), expected);
    struct stat after;
    ASSERT_EQ(stat(at("romcalls.h").c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, static_cast<uid_t>(row.user));
    EXPECT_EQ(after.st_gid, static_cast<gid_t>(kTeam));
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(after.st_ino == before.st_ino, row.same_file);
    EXPECT_EQ(names(), kListAndInclude);
  }
}

}  // namespace

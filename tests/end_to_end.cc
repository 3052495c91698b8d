#include "end_to_end.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <system_error>

#include "end_to_end_config.h"

namespace end_to_end {

namespace {

#ifdef MKROMCALLS_FAULTS_LIBRARY
// A link to the fault library in a folder of its own, removed when the
// tests end.
class FaultsLink {
 public:
  FaultsLink() {
    std::string folder = "/tmp/mkromcalls_faults.XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) return;
    folder_ = folder;
    std::error_code failed;
    fs::create_symlink(MKROMCALLS_FAULTS_LIBRARY,
                       folder_ / "libmkromcalls_faults.so", failed);
    if (!failed) path_ = (folder_ / "libmkromcalls_faults.so").string();
  }
  FaultsLink(const FaultsLink&) = delete;
  FaultsLink& operator=(const FaultsLink&) = delete;
  ~FaultsLink() {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  fs::path folder_;
  std::string path_;
};

// The fault library's path as LD_PRELOAD takes it. The loader splits the
// variable at blanks and colons, with no escape, so a library whose path
// holds either (a clone in a folder named "a space") is reached through a
// link under /tmp. Made in the test process, before any fork.
const std::string& faults_preload_path() {
  static const std::string direct = MKROMCALLS_FAULTS_LIBRARY;
  if (direct.find_first_of(" \t\n:") == std::string::npos) return direct;
  static const FaultsLink link;
  return link.path();
}
#endif

// Loads the fault library into the program about to be started (in the
// child, before exec), to make `fault`.
void make_fault(const char* fault) {
#ifdef MKROMCALLS_FAULTS_LIBRARY
  setenv("LD_PRELOAD", faults_preload_path().c_str(), 1);
  setenv("MKROMCALLS_FAULT", fault, 1);
  // A sanitizer's runtime wants to come first; here it need not.
  setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
#else
  (void)fault;
#endif
}

}  // namespace

std::string environment_or(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

std::string program_line_end() {
  const std::string binary =
      environment_or("MKROMCALLS_BINARY", MKROMCALLS_BINARY);
  const std::string exe = ".exe";
  return binary.size() > exe.size() &&
                 binary.compare(binary.size() - exe.size(), exe.size(), exe) ==
                     0
             ? "\r\n"
             : "\n";
}

std::string said(const std::string& text) {
  const std::string line_end = program_line_end();
  if (line_end == "\r\n") return text;
  std::string lines;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      continue;
    }
    lines += text[at];
  }
  return lines;
}

std::string said_by(const std::vector<std::string>& arguments,
                    const std::string& text) {
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (argument == "-C") {
      ++at;
      continue;
    }
    if (argument.size() < 2 || argument[0] != '-' || argument == "-q" ||
        argument == "--quiet" || argument.rfind("-C", 0) == 0 ||
        argument.rfind("--directory=", 0) == 0) {
      continue;
    }
    return said(text);
  }
  return text;
}

std::string expected_include(const char* fixture) {
  std::string bytes = read_bytes(fs::path(MKROMCALLS_TEST_DATA) / fixture);
  const std::string fixture_credit = MKROMCALLS_FIXTURE_CREDIT "\r\n";
  const std::size_t at = bytes.find(fixture_credit);
  if (at != std::string::npos) {
    bytes.replace(at, fixture_credit.size(), MKROMCALLS_BUILT_CREDIT "\r\n");
  }
  return bytes;
}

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

std::string keep_notes_list() {
  return read_bytes(fs::path(MKROMCALLS_TEST_DATA) / "keep_notes.inc");
}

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

const char* why_other_users_cannot_be_tried() {
  if (!environment_or("MKROMCALLS_RUNNER", "").empty()) {
    return "the launcher would run as that user too";
  }
  if (geteuid() != 0 || !fs::exists("/usr/bin/setpriv")) {
    return "only a superuser with setpriv can run it as another user";
  }
  return nullptr;
}

std::vector<std::string> as_user(int user, int group, int member_of) {
  return {"/usr/bin/setpriv", "--reuid=" + std::to_string(user),
          "--regid=" + std::to_string(group),
          member_of < 0 ? "--clear-groups"
                        : "--groups=" + std::to_string(member_of)};
}

void EndToEnd::SetUp() {
  root_ = mkromcalls::testing_support::make_test_folder("e2e");
  folder_ = root_ / "work";
  fs::create_directories(folder_);
}

void EndToEnd::TearDown() { fs::remove_all(root_); }

std::vector<std::string> EndToEnd::names_in(const fs::path& folder) {
  std::vector<std::string> list;
  for (const auto& item : fs::directory_iterator(folder)) {
    list.push_back(item.path().filename().string());
  }
  std::sort(list.begin(), list.end());
  return list;
}

ToolRun EndToEnd::run_held(const std::string& list,
                           const std::function<bool(pid_t)>& meanwhile,
                           const fs::path& temporary_folder,
                           int ignored_signal) const {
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
  // Open for writing before the run starts, as well as for reading, so
  // that opening it never waits: the run never finds the list ended before
  // the last line comes, however it opens it (Wine opens it without
  // waiting for a writer).
  const int list_end =
      open(at("exec.inc").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (list_end < 0) {
    ADD_FAILURE() << "the FIFO cannot be opened";
    return {};
  }
  const std::string binary =
      environment_or("MKROMCALLS_BINARY", MKROMCALLS_BINARY);
  // Its own, so that runs started meanwhile do not take them.
  const fs::path out_path = root_ / "held_stdout";
  const fs::path err_path = root_ / "held_stderr";
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const rlimit no_core = {0, 0};  // SIGQUIT would leave one
    if (out < 0 || err < 0 || chdir(folder_.c_str()) != 0 || dup2(out, 1) < 0 ||
        dup2(err, 2) < 0 || setrlimit(RLIMIT_CORE, &no_core) != 0) {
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
  // All but the last line, written as the run reads it; a run that ended
  // first (a launcher that could not start, say) fails the test instead of
  // holding it.
  const std::size_t last_line = list.rfind('\n', list.size() - 2) + 1;
  for (std::size_t written = 0; written < last_line;) {
    const ssize_t size =
        write(list_end, list.data() + written, last_line - written);
    if (size > 0) {
      written += static_cast<std::size_t>(size);
      continue;
    }
    int status = 0;
    if ((size < 0 && errno != EAGAIN) ||
        waitpid(child, &status, WNOHANG) == child) {
      ADD_FAILURE() << "the held run ended before it read its list";
      close(list_end);
      return {};
    }
    usleep(1000);
  }
  bool made = false;
  for (int tries = 0; tries < 1000 && !made; ++tries) {
    for (const std::string& name : names_in(watched)) {
      if (name.rfind("romcalls.h.mkromcalls-new-", 0) == 0) made = true;
    }
    if (!made) usleep(5000);
  }
  EXPECT_TRUE(made) << "no temporary file appeared";
  if (meanwhile(child)) {
    fcntl(list_end, F_SETFL, fcntl(list_end, F_GETFL) & ~O_NONBLOCK);
    EXPECT_EQ(write(list_end, list.data() + last_line, list.size() - last_line),
              static_cast<ssize_t>(list.size() - last_line));
  }
  close(list_end);
  ToolRun result;
  int status = 0;
  if (waitpid(child, &status, 0) == child) {
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.status = 128 + WTERMSIG(status);
  }
  result.out = read_bytes(out_path);
  result.err = read_bytes(err_path);
  return result;
}

ToolRun EndToEnd::run_with(const ChildSetup& setup,
                           const std::vector<std::string>& arguments) const {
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
#ifdef MKROMCALLS_FAULTS_LIBRARY
  if (setup.fault != nullptr && faults_preload_path().empty()) {
    ADD_FAILURE() << "no link to the fault library could be made";
    return {};
  }
#endif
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
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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
  if (fs::exists(out_path)) result.out = read_bytes(out_path);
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
  result.err = read_bytes(err_path);
  return result;
}

EndToEnd::StartedRun EndToEnd::start(const std::vector<std::string>& arguments,
                                     const std::string& tag,
                                     const fs::path& folder,
                                     const int* gate) const {
  const std::string binary =
      environment_or("MKROMCALLS_BINARY", MKROMCALLS_BINARY);
  const std::string runner = environment_or("MKROMCALLS_RUNNER", "");
  std::vector<std::string> command;
  if (!runner.empty()) command.push_back(runner);
  command.push_back(binary);
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  StartedRun started;
  started.out = root_ / (tag + "_stdout");
  started.err = root_ / (tag + "_stderr");
  started.pid = fork();
  if (started.pid == 0) {
    const int out =
        open(started.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err =
        open(started.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const fs::path& where = folder.empty() ? folder_ : folder;
    if (out < 0 || err < 0 || chdir(where.c_str()) != 0 || dup2(out, 1) < 0 ||
        dup2(err, 2) < 0) {
      _exit(126);
    }
    // Nothing of the test's: a FIFO's write end, held here, would keep
    // a held run waiting for the rest of its list.
    for (int descriptor = 3; descriptor < 1024; ++descriptor) {
      if (gate == nullptr || (descriptor != gate[0] && descriptor != gate[1])) {
        close(descriptor);
      }
    }
    if (gate != nullptr) {
      close(gate[1]);
      char byte;
      while (read(gate[0], &byte, 1) > 0) {
      }
      close(gate[0]);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return started;
}

ToolRun EndToEnd::finish(const StartedRun& started) {
  ToolRun result;
  int status = 0;
  if (started.pid > 0 && waitpid(started.pid, &status, 0) == started.pid) {
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.status = 128 + WTERMSIG(status);
  }
  result.out = read_bytes(started.out);
  result.err = read_bytes(started.err);
  return result;
}

std::vector<ToolRun> EndToEnd::run_together(
    const std::vector<std::vector<std::string>>& each) const {
  int gate[2];
  if (pipe(gate) != 0) {
    ADD_FAILURE() << "no pipe";
    return {};
  }
  std::vector<StartedRun> started;
  for (std::size_t run = 0; run < each.size(); ++run) {
    started.push_back(
        start(each[run], "together_" + std::to_string(run), {}, gate));
  }
  close(gate[0]);
  close(gate[1]);  // and they go
  std::vector<ToolRun> results;
  results.reserve(started.size());
  for (const StartedRun& run : started) results.push_back(finish(run));
  return results;
}

}  // namespace end_to_end

// repeat N OUTPUT [--restore FROM TO | --remove FILE] [--status S] COMMAND
// [ARGUMENT...]: starts COMMAND
// N times in a row in the current folder, each time with standard output
// truncated into the file OUTPUT, and waits for each; prints the whole time
// in microseconds. No shell stands inside the timed span, so that the
// figure is the command's own starting, running and ending. With
// --restore, before each run and outside the timed span, the file TO is
// made a copy of FROM and synced with its folder, so that a command that
// changes TO finds it as it was each time. With --remove, FILE is removed
// before each run, outside the timed span, so that the command finds none.
// The command must end with status S (0 unless --status says).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace {

// Makes `to` a copy of `from`, on the disk with its name: what the command
// does next pays for none of it.
bool restore(const char* from, const char* to) {
  const int in = open(from, O_RDONLY | O_CLOEXEC);
  const std::string made = std::string(to) + ".restoring";
  const int out =
      open(made.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (in < 0 || out < 0) return false;
  static char block[64 * 1024];
  for (ssize_t got; (got = read(in, block, sizeof block)) != 0;) {
    if (got < 0 || write(out, block, static_cast<std::size_t>(got)) != got) {
      return false;
    }
  }
  const bool synced = fsync(out) == 0;
  close(in);
  close(out);
  if (!synced || rename(made.c_str(), to) != 0) return false;
  const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  const bool folder_synced = fsync(folder) == 0;
  close(folder);
  return folder_synced;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: repeat N OUTPUT [--restore FROM TO | --remove FILE] "
                 "[--status S] COMMAND [ARGUMENT...]\n");
    return 2;
  }
  const char* restore_from = nullptr;
  const char* restore_to = nullptr;
  const char* removed = nullptr;
  int expected_status = 0;
  int command = 3;
  for (;;) {
    if (std::strcmp(argv[command], "--restore") == 0 && argc >= command + 4) {
      restore_from = argv[command + 1];
      restore_to = argv[command + 2];
      command += 3;
    } else if (std::strcmp(argv[command], "--remove") == 0 &&
               argc >= command + 3) {
      removed = argv[command + 1];
      command += 2;
    } else if (std::strcmp(argv[command], "--status") == 0 &&
               argc >= command + 3) {
      expected_status = std::atoi(argv[command + 1]);
      command += 2;
    } else {
      break;
    }
  }
  char* end = nullptr;
  const long runs = std::strtol(argv[1], &end, 10);
  if (*end != '\0' || runs < 1) {
    std::fprintf(stderr, "repeat: not a number of runs: %s\n", argv[1]);
    return 2;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, argv[2],
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::chrono::steady_clock::duration elapsed{};
  for (long run = 0; run < runs; ++run) {
    if (restore_from != nullptr && !restore(restore_from, restore_to)) {
      std::perror("repeat: cannot restore the file");
      return 1;
    }
    if (removed != nullptr && unlink(removed) != 0 && errno != ENOENT) {
      std::perror("repeat: cannot remove the file");
      return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[command], &actions, nullptr, argv + command,
                     environ) != 0) {
      std::perror("repeat: cannot start the command");
      return 1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != expected_status) {
      std::fprintf(stderr, "repeat: the command failed\n");
      return 1;
    }
    elapsed += std::chrono::steady_clock::now() - start;
  }
  std::printf("%lld\n",
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::microseconds>(elapsed)
                      .count()));
  posix_spawn_file_actions_destroy(&actions);
  return 0;
}

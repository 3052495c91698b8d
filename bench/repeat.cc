// repeat N OUTPUT COMMAND [ARGUMENT...]: starts COMMAND N times in a row in
// the current folder, each time with standard output truncated into the
// file OUTPUT, and waits for each; prints the whole time in microseconds.
// No shell stands inside the timed span, so that the figure is the
// command's own starting, running and ending.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: repeat N OUTPUT COMMAND [ARGUMENT...]\n");
    return 2;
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
  const auto start = std::chrono::steady_clock::now();
  for (long run = 0; run < runs; ++run) {
    pid_t child = 0;
    if (posix_spawnp(&child, argv[3], &actions, nullptr, argv + 3, environ) !=
        0) {
      std::perror("repeat: cannot start the command");
      return 1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "repeat: the command failed\n");
      return 1;
    }
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%lld\n",
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::microseconds>(elapsed)
                      .count()));
  posix_spawn_file_actions_destroy(&actions);
  return 0;
}

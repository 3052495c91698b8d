#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "files/run_lock.h"

namespace mkromcalls {

namespace {

// Between tries while the wait is short: a later run in a parallel build
// goes on within this of the earlier one's end.
constexpr std::chrono::milliseconds kRetryEvery{5};

}  // namespace

bool RunLock::take(const std::string& folder, Kind kind, WaitNotice notice,
                   std::string_view shown_folder) {
  release();
  // The folder itself is locked: it is there whether romcalls.h is or not,
  // and stays the same file while romcalls.h is renamed over.
  const int descriptor =
      ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const int operation = kind == Kind::kShared ? LOCK_SH : LOCK_EX;
  const auto give_up = [descriptor] {
    close(descriptor);
    return false;
  };
  const auto deadline = std::chrono::steady_clock::now() + kWaitNoticeAfter;
  while (flock(descriptor, operation | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return give_up();  // no locks here
    if (std::chrono::steady_clock::now() >= deadline) {
      if (notice != nullptr) notice(shown_folder);
      while (flock(descriptor, operation) != 0) {
        if (errno != EINTR) return give_up();
      }
      break;
    }
    std::this_thread::sleep_for(kRetryEvery);
  }
  handle_ = descriptor;
  return true;
}

void RunLock::release() {
  if (handle_ < 0) return;
  // Closing the only descriptor of the open folder lets go of its lock.
  close(static_cast<int>(handle_));
  handle_ = -1;
}

}  // namespace mkromcalls

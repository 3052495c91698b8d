#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "replacement_file.h"

namespace mkromcalls {

namespace {

// The most links followed, as the system itself allows (ELOOP past it).
constexpr int kMaxLinks = 40;

// Follows symbolic links from `path` to the file they end at, which need
// not exist yet; false when there are too many or one cannot be read.
bool follow_links(std::string path, std::string& target) {
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      target = path;
      return true;
    }
    std::string link(static_cast<std::size_t>(status.st_size) + 1, '\0');
    const ssize_t size = readlink(path.c_str(), link.data(), link.size());
    if (size < 0 || static_cast<std::size_t>(size) >= link.size()) {
      return false;
    }
    link.resize(static_cast<std::size_t>(size));
    if (link.empty()) return false;
    if (link.front() != '/') {
      // Relative to the folder that holds the link.
      const std::size_t slash = path.rfind('/');
      if (slash != std::string::npos) link.insert(0, path, 0, slash + 1);
    }
    path = link;
  }
  return false;
}

// The temporary file that a signal must remove, as a C string that the
// handler can read: set while one exists.
char pending_path[4096];
volatile std::sig_atomic_t pending = 0;

constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

extern "C" void remove_pending_and_end(int signal_number) {
  if (pending != 0) unlink(pending_path);
  // End as the signal would have ended the process.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void register_pending(const std::string& path) {
  if (path.size() >= sizeof pending_path) return;
  std::memcpy(pending_path, path.c_str(), path.size() + 1);
  pending = 1;
  for (const int signal_number : kEndingSignals) {
    struct sigaction action = {};
    action.sa_handler = remove_pending_and_end;
    sigemptyset(&action.sa_mask);
    struct sigaction before = {};
    // A signal that the caller chose to ignore stays ignored.
    if (sigaction(signal_number, &action, &before) == 0 &&
        before.sa_handler == SIG_IGN) {
      sigaction(signal_number, &before, nullptr);
    }
  }
}

void unregister_pending() { pending = 0; }

// A name beside the target that no other file has: the target's, a dot and
// six letters, created exclusively so that two runs never share one.
int create_temporary(const std::string& target, std::string& temporary) {
  // Not for secrecy: only to tell concurrent runs apart.
  unsigned long seed = static_cast<unsigned long>(getpid()) * 2654435761u ^
                       static_cast<unsigned long>(std::time(nullptr));
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = target + ".new-";
    for (int letter = 0; letter < 6; ++letter) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      name += static_cast<char>('a' + (seed >> 33) % 26);
    }
    const int descriptor =
        open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      temporary = name;
      return descriptor;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

bool ReplacementFile::begin(const char* path) {
  discard();
  failed_ = false;
  written_ = 0;
  allocated_ = 0;
  if (!follow_links(path, target_)) return false;
  struct stat target_status;
  const bool target_exists = stat(target_.c_str(), &target_status) == 0;
  if (target_exists && !S_ISREG(target_status.st_mode)) return false;

  const int descriptor = create_temporary(target_, temporary_);
  if (descriptor < 0) return false;
  handle_ = descriptor;
  register_pending(temporary_);
#ifdef __linux__
  // The new version is about as long as the old: taking its room at once
  // spares the file system the delayed allocation that a rename over an
  // existing file would otherwise force. Where it cannot be had, the file
  // grows as it is written; the commit cuts what is left over.
  if (target_exists && target_status.st_size > 0 &&
      fallocate(descriptor, 0, 0, target_status.st_size) == 0) {
    allocated_ = static_cast<std::uint64_t>(target_status.st_size);
  }
#endif
  struct stat made;
  if (target_exists && fstat(descriptor, &made) == 0) {
    // The new version is the same file to its users: same permissions and,
    // where this process may give them, the same owner. Most often they are
    // so already.
    if ((made.st_mode & 07777) != (target_status.st_mode & 07777)) {
      fchmod(descriptor, target_status.st_mode & 07777);
    }
    if ((made.st_uid != target_status.st_uid ||
         made.st_gid != target_status.st_gid) &&
        fchown(descriptor, target_status.st_uid, target_status.st_gid) != 0) {
      // Someone else's file becomes the runner's, as with any editor that
      // saves by renaming; its permissions are kept all the same.
    }
  }
  return true;
}

bool ReplacementFile::write(const char* data, std::size_t size) {
  if (handle_ < 0 || failed_) return false;
  const int descriptor = static_cast<int>(handle_);
  while (size > 0) {
    const ssize_t written = ::write(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
    written_ += static_cast<std::uint64_t>(written);
  }
  return true;
}

bool ReplacementFile::commit() {
  if (handle_ < 0) return false;
  if (written_ < allocated_ &&
      ftruncate(static_cast<int>(handle_), static_cast<off_t>(written_)) != 0) {
    failed_ = true;
  }
  const bool closed = close(static_cast<int>(handle_)) == 0;
  handle_ = -1;
  if (failed_ || !closed ||
      std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    discard();
    return false;
  }
  unregister_pending();
  temporary_.clear();
  return true;
}

void ReplacementFile::discard() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
  handle_ = -1;
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    unregister_pending();
    temporary_.clear();
  }
}

}  // namespace mkromcalls

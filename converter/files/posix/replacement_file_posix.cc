#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

#include "files/posix/ending_signals.h"
#include "files/replacement_file.h"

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

// True when `path` still names the file open as `descriptor`.
bool still_named(int descriptor, const std::string& path) {
  struct stat open_file;
  struct stat named;
  return fstat(descriptor, &open_file) == 0 && open_file.st_nlink > 0 &&
         lstat(path.c_str(), &named) == 0 && named.st_dev == open_file.st_dev &&
         named.st_ino == open_file.st_ino;
}

// Opens an existing file for writing, without emptying it; a FIFO put in
// its place cannot hold the run.
int open_for_writing(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

bool sync_file(int descriptor) {
  while (fsync(descriptor) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Makes the folder's entries durable: the rename, or the copy's name.
bool sync_folder(const std::string& folder) {
  const int descriptor =
      open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  bool synced = sync_file(descriptor);
  // Some file systems cannot sync a folder; their entries are as durable
  // as they make them.
  if (!synced && (errno == EINVAL || errno == ENOTSUP)) synced = true;
  close(descriptor);
  return synced;
}

bool write_all(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The extended attributes of an open file, access lists among them, as
// sorted (name, value) pairs; nothing when they cannot be read.
std::optional<std::vector<std::pair<std::string, std::string>>>
extended_attributes(int descriptor) {
  std::vector<std::pair<std::string, std::string>> attributes;
#ifdef __linux__
  const ssize_t size = flistxattr(descriptor, nullptr, 0);
  if (size < 0) {
    if (errno == ENOTSUP) return attributes;  // none on this file system
    return std::nullopt;
  }
  std::string names(static_cast<std::size_t>(size), '\0');
  const ssize_t listed = flistxattr(descriptor, names.data(), names.size());
  if (listed < 0) return std::nullopt;
  names.resize(static_cast<std::size_t>(listed));
  for (std::size_t at = 0; at < names.size();) {
    const std::string name(names.c_str() + at);
    at += name.size() + 1;
    const ssize_t value_size = fgetxattr(descriptor, name.c_str(), nullptr, 0);
    if (value_size < 0) return std::nullopt;
    std::string value(static_cast<std::size_t>(value_size), '\0');
    const ssize_t read =
        fgetxattr(descriptor, name.c_str(), value.data(), value.size());
    if (read < 0) return std::nullopt;
    value.resize(static_cast<std::size_t>(read));
    attributes.emplace_back(name, std::move(value));
  }
  std::sort(attributes.begin(), attributes.end());
#else
  (void)descriptor;
#endif
  return attributes;
}

// Gives the new file `made` what the old file `old` is, where a rename
// keeps it: owner, group and mode. False where a rename would change what
// the file is: more names than one, an owner or group this process cannot
// give, access lists or extended attributes that a new file lacks.
bool take_on_what_the_file_is(int old, int made) {
  struct stat old_status;
  struct stat made_status;
  if (fstat(old, &old_status) != 0 || fstat(made, &made_status) != 0 ||
      old_status.st_nlink > 1) {
    return false;
  }
  if (made_status.st_uid != old_status.st_uid ||
      made_status.st_gid != old_status.st_gid) {
    if (fchown(made, old_status.st_uid, old_status.st_gid) != 0) return false;
  }
  // After the owner: a change of owner clears the set-ID bits.
  if (fchmod(made, old_status.st_mode & 07777) != 0) return false;
  const auto old_attributes = extended_attributes(old);
  return old_attributes && old_attributes == extended_attributes(made);
}

// Gives a first version of a file the mode the plain run's would have.
void take_the_mode_of_a_new_file(int made) {
  // Read by setting; the write thread, the only other, has ended.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(made, 0666 & ~mask);
}

// Copies the first `size` bytes of `from` over the start of `to`.
bool copy_bytes(int from, int to, std::uint64_t size) {
  char buffer[16 * 1024];
  for (std::uint64_t at = 0; at < size;) {
    const ssize_t read =
        pread(from, buffer, sizeof buffer, static_cast<off_t>(at));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) return false;
    if (lseek(to, static_cast<off_t>(at), SEEK_SET) < 0 ||
        !write_all(to, buffer, static_cast<std::size_t>(read))) {
      return false;
    }
    at += static_cast<std::uint64_t>(read);
  }
  return true;
}

}  // namespace

std::ptrdiff_t ReplacementFile::Current::read(char* buffer,
                                              std::size_t capacity) {
  if (handle < 0) return 0;
  for (;;) {
    const ssize_t size = ::read(static_cast<int>(handle), buffer, capacity);
    if (size >= 0) return size;
    if (errno != EINTR) return -1;
  }
}

ReplacementFile::~ReplacementFile() {
  discard();
  close_current();
}

void ReplacementFile::close_current() {
  if (current_.handle >= 0) close(static_cast<int>(current_.handle));
  current_.handle = -1;
}

ReplacementFile::Found ReplacementFile::open(const char* path, Purpose purpose,
                                             RunLock* turns,
                                             WaitNotice notice) {
  std::string target = path;
  // A new file's name is its own: a link put there is a file taken.
  const bool followed =
      purpose == Purpose::kCreate || follow_links(path, target);
  start_over(std::move(target), "/");
  purpose_ = purpose;
  if (!followed) return Found::kNotAFile;
  char shown[PATH_MAX];
  shown_folder_ = realpath(folder_.c_str(), shown) != nullptr ? shown : folder_;
  // Before anything is looked at: what an earlier run is writing is in
  // place by the time this one reads it.
  lock_folder(turns, notice);

  // What dead runs left is removed; a copy kept while a run wrote the file
  // in place is a person's to look at, and a live run's work is left alone.
  bool busy = false;
  if (DIR* const folder = opendir(folder_.c_str())) {
    while (const dirent* const entry = readdir(folder)) {
      const std::string_view name = entry->d_name;
      const bool temporary = is_temporary_name(name, base_);
      if (!temporary && !is_copy_name(name, base_)) continue;
      const std::string found = prefix_ + std::string(name);
      const int descriptor =
          ::open(found.c_str(),
                 O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
      if (descriptor < 0) continue;  // not this user's to judge
      // The tool makes its files plain, with one name: anything else under
      // such a name was made by someone else.
      struct stat status;
      if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
          status.st_nlink != 1) {
        close(descriptor);
        continue;
      }
      const bool live = flock(descriptor, LOCK_EX | LOCK_NB) != 0;
      if (!temporary) {
        if (live) busy = true;
        if (!live && copy_.empty()) copy_ = found;
      } else if (!live && still_named(descriptor, found) &&
                 purpose != Purpose::kCompare) {
        unlink(found.c_str());
      }
      close(descriptor);
    }
    closedir(folder);
  }
  if (busy) return Found::kBusy;
  if (!copy_.empty()) return Found::kCopyLeft;
  if (purpose == Purpose::kCreate) {
    struct stat status;
    if (lstat(target_.c_str(), &status) == 0 || errno != ENOENT) {
      return Found::kNotAFile;  // the name is taken, whatever by
    }
    return Found::kNothing;
  }

  // Non-blocking, so that a FIFO of that name cannot hold the run.
  const int descriptor =
      ::open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) {
    if (errno == ENOENT) return Found::kNothing;
    struct stat status;
    if (stat(target_.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
      return Found::kNotAFile;
    }
    return Found::kUnreadable;
  }
  current_.handle = descriptor;
  struct stat status;
  if (fstat(descriptor, &status) != 0) {
    close_current();
    return Found::kUnreadable;
  }
  if (!S_ISREG(status.st_mode)) {
    close_current();
    return Found::kNotAFile;
  }
  // The file stays open until the end: its number cannot pass to another
  // file meanwhile, so an equal stamp is the same file.
  return note_stamp();
}

bool ReplacementFile::path_holds_new_version() const {
  const int source =
      differs_ ? static_cast<int>(handle_) : static_cast<int>(current_.handle);
  if (source < 0) return false;
  const int file =
      ::open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (file < 0) return false;
  struct stat status;
  bool same = fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
              static_cast<std::uint64_t>(status.st_size) == written_;
  char ours[16 * 1024];
  char theirs[sizeof ours];
  for (std::uint64_t at = 0; same && at < written_;) {
    const std::size_t wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(written_ - at, sizeof ours));
    const ssize_t got_ours =
        pread(source, ours, wanted, static_cast<off_t>(at));
    const ssize_t got_theirs =
        pread(file, theirs, wanted, static_cast<off_t>(at));
    same = got_ours > 0 && got_ours == got_theirs &&
           std::memcmp(ours, theirs, static_cast<std::size_t>(got_ours)) == 0;
    if (same) at += static_cast<std::uint64_t>(got_ours);
  }
  // Nothing more than the new version.
  if (same) same = pread(file, theirs, 1, static_cast<off_t>(written_)) == 0;
  close(file);
  return same;
}

bool ReplacementFile::unchanged() const {
  if (!target_exists_) {
    struct stat status;
    return lstat(target_.c_str(), &status) != 0 && errno == ENOENT;
  }
  return stamp_of(target_.c_str()) == stamp_;
}

bool ReplacementFile::start() {
  discard();
  failed_ = false;
  creation_failed_ = false;
  not_writable_ = false;
  if (!make_room_to_compare()) return false;
  written_ = 0;
  differs_ = !target_exists_;
  if (target_.empty()) return false;
  if (purpose_ == Purpose::kCompare) return true;
  install_ending_signal_handlers();
  // With no file yet, the new version differs from the first byte.
  if (!differs_) return true;
  creation_failed_ = !folder_allows_files() || !make_temporary();
  return !creation_failed_;
}

bool ReplacementFile::folder_allows_files() const {
  // Asked, not tried: a file made and removed would change the folder.
  return faccessat(AT_FDCWD, folder_.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool ReplacementFile::may_write_file() const {
  // The plain run writes the file itself: a file that it could not write
  // is not replaced either. Asked, not tried: a file opened for writing and
  // closed again is, to some watchers of files, a file written.
  return faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) == 0;
}

bool ReplacementFile::make_temporary() {
  // Not for secrecy: only to tell concurrent runs apart.
  std::uint64_t seed =
      static_cast<std::uint64_t>(getpid()) * 2654435761u ^
      static_cast<std::uint64_t>(std::time(nullptr)) ^
      static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(this));
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string letters = random_letters(seed);
    std::string name = prefix_ + temporary_name(base_, letters);
    // No signal between the file's making and the handler's knowing of it.
    const EndingSignalsBlocked blocked;
    // Only this user may read it while it is written: the old file's mode
    // may be stricter than the default.
    const int descriptor = ::open(
        name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    // The lock tells other runs that this one is alive. A sweep of another
    // run's may have taken the file between its making and the lock; then
    // the file is that run's to remove, and this run makes another.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0 ||
        !still_named(descriptor, name)) {
      close(descriptor);
      continue;
    }
    handle_ = descriptor;
    // Moved, not copied: nothing that can fail for memory stands between
    // the file's making and its being known to be removed.
    temporary_ = std::move(name);
    letters_ = std::move(letters);
    remove_on_ending_signal(temporary_);
    return true;
  }
  return false;
}

bool ReplacementFile::write_to_temporary(const char* data, std::size_t size) {
  return write_all(static_cast<int>(handle_), data, size);
}

bool ReplacementFile::copy_current_into_temporary(std::uint64_t size) {
  std::uint64_t copied = 0;
#ifdef __linux__
  // Within the kernel: no byte passes through this process.
  while (copied < size) {
    off_t from = static_cast<off_t>(copied);
    const ssize_t moved = copy_file_range(
        static_cast<int>(current_.handle), &from, static_cast<int>(handle_),
        nullptr, static_cast<std::size_t>(size - copied), 0);
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) break;  // not between these files: by memory instead
    copied += static_cast<std::uint64_t>(moved);
  }
#endif
  return copied == size || copy_through_memory(copied, size);
}

std::ptrdiff_t ReplacementFile::read_current_at(std::uint64_t offset,
                                                char* buffer,
                                                std::size_t size) {
  if (current_.handle < 0) return -1;
  for (;;) {
    const ssize_t got = pread(static_cast<int>(current_.handle), buffer, size,
                              static_cast<off_t>(offset));
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

ReplacementFile::Outcome ReplacementFile::commit() {
  if (const std::optional<Outcome> settled = settle_while_same()) {
    return *settled;
  }
  if (handle_ < 0) return Outcome::kWriteFailed;
  const int descriptor = static_cast<int>(handle_);
  bool in_place = false;
  if (!failed_ && target_exists_) {
    in_place = !take_on_what_the_file_is(static_cast<int>(current_.handle),
                                         descriptor);
  } else if (!failed_) {
    take_the_mode_of_a_new_file(descriptor);
  }
  // The data reaches the disk before the new name does: after a power cut
  // the file is the old version or the new one, never the new name on
  // blocks that were never written.
  if (failed_ || !sync_file(descriptor)) {
    discard();
    return Outcome::kWriteFailed;
  }
  if (!unchanged()) {
    const bool made_meanwhile =
        purpose_ != Purpose::kCreate && path_holds_new_version();
    discard();
    return made_meanwhile ? Outcome::kUnchanged : Outcome::kChanged;
  }
  if (purpose_ == Purpose::kCreate) return publish_new();
  if (in_place) return write_in_place();
  // Once begun, the replacement is finished before Ctrl+C ends the run:
  // the rename and the folder's sync that makes it durable.
  const EndingSignalsBlocked blocked;
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    discard();
    return Outcome::kWriteFailed;
  }
  keep_on_ending_signal();
  temporary_.clear();
  // Held until now, so that no sweep took the file before its rename.
  close(descriptor);
  handle_ = -1;
  close_current();
  return sync_folder(folder_) ? Outcome::kReplaced : Outcome::kNotDurable;
}

namespace {

// Gives the file `from` the name `to` where no file has that name; false,
// with errno EEXIST where one has.
bool rename_without_replacing(const char* from, const char* to) {
#ifdef __linux__
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
  // Where the system cannot rename so, a second name cannot take the
  // place of another file either.
  if (link(from, to) == 0) {
    unlink(from);
    return true;
  }
  if (errno == EEXIST) return false;
  // A file system without hard links: the name is asked for, then taken.
  struct stat status;
  if (lstat(to, &status) == 0) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from, to) == 0;
}

}  // namespace

ReplacementFile::Outcome ReplacementFile::publish_new() {
  const int descriptor = static_cast<int>(handle_);
  const EndingSignalsBlocked blocked;
  if (!rename_without_replacing(temporary_.c_str(), target_.c_str())) {
    const bool taken = errno == EEXIST;
    discard();
    return taken ? Outcome::kChanged : Outcome::kWriteFailed;
  }
  keep_on_ending_signal();
  temporary_.clear();
  close(descriptor);
  handle_ = -1;
  return sync_folder(folder_) ? Outcome::kReplaced : Outcome::kNotDurable;
}

ReplacementFile::Outcome ReplacementFile::write_in_place() {
  const int descriptor = static_cast<int>(handle_);
  const auto drop_copy = [this, descriptor] {
    unlink(copy_.c_str());
    copy_.clear();
    close(descriptor);
    handle_ = -1;
  };
  // Until the file is whole again and its folder synced, Ctrl+C waits.
  const EndingSignalsBlocked blocked;
  // The complete copy, under a name no sweep removes, is on the disk
  // before the file is touched: whatever happens to the file, the new
  // version survives.
  copy_ = prefix_ + copy_name(base_, letters_);
  if (std::rename(temporary_.c_str(), copy_.c_str()) != 0) {
    copy_.clear();
    discard();
    return Outcome::kWriteFailed;
  }
  keep_on_ending_signal();
  temporary_.clear();
  if (!sync_folder(folder_)) {
    drop_copy();
    return Outcome::kWriteFailed;
  }
  const int file = open_for_writing(target_);
  if (file < 0) {
    drop_copy();
    return Outcome::kWriteFailed;
  }
  if (stamp_of_open_file(file) != stamp_) {
    close(file);
    drop_copy();
    return Outcome::kChanged;
  }
  const bool written = copy_bytes(descriptor, file, written_) &&
                       ftruncate(file, static_cast<off_t>(written_)) == 0 &&
                       sync_file(file);
  const bool closed = close(file) == 0;
  close(descriptor);
  handle_ = -1;
  close_current();
  if (!written || !closed) {
    return Outcome::kInPlaceFailed;  // the copy stays, for the person
  }
  unlink(copy_.c_str());
  copy_.clear();
  sync_folder(folder_);
  return Outcome::kWrittenInPlace;
}

void ReplacementFile::discard() {
  if (handle_ < 0) return;
  if (!temporary_.empty()) {
    // Removed while still locked, so that no sweep mistakes it for a dead
    // run's and a new file of that name for it.
    const EndingSignalsBlocked blocked;
    unlink(temporary_.c_str());
    keep_on_ending_signal();
    temporary_.clear();
  }
  close(static_cast<int>(handle_));
  handle_ = -1;
}

}  // namespace mkromcalls

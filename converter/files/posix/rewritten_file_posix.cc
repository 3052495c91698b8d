#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/rewritten_file.h"

#include "files/file_at_offsets.h"

namespace mkromcalls {

bool RewrittenFile::open_in_place(const char* path) {
  // Asked before the open: opening a device or a FIFO may do something.
  struct stat status;
  if (stat(path, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  const int file = ::open(path, O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (file < 0) {
    out_of_memory_ = errno == ENOMEM;
    return false;
  }
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(file);
    return false;
  }
  handle_ = file;
  old_size_ = static_cast<std::uint64_t>(status.st_size);
  return true;
}

std::ptrdiff_t RewrittenFile::read_at(std::uint64_t offset, char* buffer,
                                      std::size_t capacity) const {
  return read_file_at(handle_, offset, buffer, capacity);
}

bool RewrittenFile::write_at(std::uint64_t offset, const char* data,
                             std::size_t size) {
  while (size > 0) {
    const ssize_t written = pwrite(static_cast<int>(handle_), data, size,
                                   static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
    offset += static_cast<std::uint64_t>(written);
  }
  return true;
}

bool RewrittenFile::cut_at(std::uint64_t size) {
  for (;;) {
    if (ftruncate(static_cast<int>(handle_), static_cast<off_t>(size)) == 0) {
      return true;
    }
    if (errno != EINTR) return false;
  }
}

bool RewrittenFile::mark_written() {
  // The time of change only, as a write sets it; the time of access stays.
  const timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
  return futimens(static_cast<int>(handle_), times) == 0;
}

bool RewrittenFile::close_in_place() {
  const bool closed = ::close(static_cast<int>(handle_)) == 0;
  handle_ = -1;
  return closed;
}

}  // namespace mkromcalls

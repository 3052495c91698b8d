/*
 * Opens a regular file and reads it at given offsets with pread, which neither uses nor moves a
 * shared file position.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_at_offsets.h"

namespace mkromcalls {

bool FileAtOffsets::open(const char* path) {
  close();
  // O_NONBLOCK lets the open of a FIFO return at once instead of waiting for a writer; the check
  // below then refuses it.
  const int file = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  out_of_memory_ = file < 0 && errno == ENOMEM;
  if (file < 0) return false;
  struct stat status;
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(file);
    return false;
  }
  // Set only after the checks, so a refused file leaves the object closed.
  handle_ = file;
  size_ = static_cast<std::uint64_t>(status.st_size);
  return true;
}

std::ptrdiff_t read_file_at(std::intptr_t handle, std::uint64_t offset,
                            char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t size = pread(static_cast<int>(handle), buffer, capacity,
                               static_cast<off_t>(offset));
    // Only an interrupted read is repeated; a short count goes to the caller as it is.
    if (size >= 0 || errno != EINTR) return size;
  }
}

std::ptrdiff_t FileAtOffsets::read_at(std::uint64_t offset, char* buffer,
                                      std::size_t capacity) const {
  return read_file_at(handle_, offset, buffer, capacity);
}

void FileAtOffsets::close() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
  size_ = 0;
}

}  // namespace mkromcalls

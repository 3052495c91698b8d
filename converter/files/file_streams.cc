#include "files/file_streams.h"

#include <sys/stat.h>

#include <cerrno>

namespace mkromcalls {

namespace {

// Some C libraries open a directory for reading without complaint and fail
// only at the first read; a directory is not an entry list.
bool is_directory(std::FILE* file) {
  struct stat status;
  return fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

bool InputFile::open(const char* path) {
  close();
  errno = 0;
  file_ = std::fopen(path, "rb");
  out_of_memory_ = file_ == nullptr && errno == ENOMEM;
  if (file_ == nullptr) return false;
  if (is_directory(file_)) {
    close();
    return false;
  }
  // The reader asks for whole blocks; a buffer of the C library's own would
  // only copy them.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  return true;
}

std::ptrdiff_t InputFile::read(char* buffer, std::size_t capacity) {
  const std::size_t size = std::fread(buffer, 1, capacity, file_);
  if (size > 0) return static_cast<std::ptrdiff_t>(size);
  return std::ferror(file_) ? -1 : 0;
}

std::optional<FileIdentity> InputFile::identity() const {
  if (file_ == nullptr) return std::nullopt;
  return identity_of(file_);
}

void InputFile::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

bool OutputFile::open(const char* path) {
  close();
  errno = 0;
  file_ = std::fopen(path, "wb");
  out_of_memory_ = file_ == nullptr && errno == ENOMEM;
  if (file_ == nullptr) return false;
  // The writer hands over whole blocks; a second buffer would only copy them.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  return true;
}

bool OutputFile::write(const char* data, std::size_t size) {
  return std::fwrite(data, 1, size, file_) == size;
}

bool OutputFile::close() {
  if (file_ == nullptr) return false;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return closed;
}

}  // namespace mkromcalls

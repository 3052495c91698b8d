/*
 * Tells files apart by the device and inode numbers that `stat` and `fstat` report, widened to 64
 * bits. When the call fails the result is empty and the unfilled `status` is not read.
 */
#include <sys/stat.h>

#include "file_identity.h"

namespace mkromcalls {

namespace {

FileIdentity identity_from(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev),
          static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

std::optional<FileIdentity> identity_of(std::FILE* stream) {
  struct stat status;
  if (fstat(fileno(stream), &status) != 0) return std::nullopt;
  return identity_from(status);
}

std::optional<FileIdentity> identity_of(const char* path) {
  struct stat status;
  if (stat(path, &status) != 0) return std::nullopt;
  return identity_from(status);
}

}  // namespace mkromcalls

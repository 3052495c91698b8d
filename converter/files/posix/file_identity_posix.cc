/*
 * Turns the system's stat results into identities and stamps, for an open file or a path. Device
 * and inode together name a file; the stamp adds its size and times, so a file rewritten in place
 * keeps its identity but not its stamp.
 */
#include <sys/stat.h>

#include "files/file_identity.h"

namespace mkromcalls {

namespace {

FileIdentity identity_from(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev),
          static_cast<std::uint64_t>(status.st_ino)};
}

std::int64_t nanoseconds(const struct timespec& time) {
  // For example, 2 s and 5 ns give 2000000005.
  return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

FileStamp stamp_from(const struct stat& status) {
  // The change time also moves when only the mode or the link count changes.
  return {identity_from(status), static_cast<std::uint64_t>(status.st_size),
          nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

}  // namespace

std::optional<FileIdentity> identity_of(std::FILE* stream) {
  struct stat status;
  if (fstat(fileno(stream), &status) != 0) return std::nullopt;
  return identity_from(status);
}

std::optional<FileIdentity> identity_of(const char* path) {
  struct stat status;
  // Follows symbolic links, so a link has the identity of its target.
  if (stat(path, &status) != 0) return std::nullopt;
  return identity_from(status);
}

std::optional<FileStamp> stamp_of_open_file(std::intptr_t handle) {
  struct stat status;
  if (fstat(static_cast<int>(handle), &status) != 0) return std::nullopt;
  return stamp_from(status);
}

std::optional<FileStamp> stamp_of(const char* path) {
  struct stat status;
  if (stat(path, &status) != 0) return std::nullopt;
  return stamp_from(status);
}

}  // namespace mkromcalls

// Which file on disk an open stream or a path stands for, so that two names
// of one file (links, other paths) can be told to be the same.
#ifndef MKROMCALLS_FILE_IDENTITY_H_
#define MKROMCALLS_FILE_IDENTITY_H_

#include <cstdint>
#include <cstdio>
#include <optional>

namespace mkromcalls {

/// A file's identity: its volume (device) and its number on that volume.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;

  bool operator==(const FileIdentity&) const = default;
};

/// The identity of the file an open stream reads or writes; nothing when the
/// system cannot tell.
std::optional<FileIdentity> identity_of(std::FILE* stream);

/// The identity of the file `path` names, symbolic links followed; nothing
/// when no file is there, or the system cannot tell.
std::optional<FileIdentity> identity_of(const char* path);

}  // namespace mkromcalls

#endif  // MKROMCALLS_FILE_IDENTITY_H_

// Which file on disk an open stream or a path stands for, so that two names
// of one file (links, other paths) can be told to be the same, and how it
// stands, so that a change made by someone else can be seen.
#ifndef MKROMCALLS_FILES_FILE_IDENTITY_H_
#define MKROMCALLS_FILES_FILE_IDENTITY_H_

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

/// How a file stands: which file it is, its size, and when its content and
/// its status (links, owner, mode) last changed, in the system's own units.
/// Two equal stamps of one name taken at two moments mean that nobody wrote
/// the file, renamed another over it or relinked it in between, unless both
/// fell within one tick of the file system's clock and left the size as it
/// was.
struct FileStamp {
  FileIdentity identity;
  std::uint64_t size = 0;
  std::int64_t modified = 0;
  std::int64_t changed = 0;

  bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file an open descriptor (POSIX) or handle (Windows)
/// refers to; nothing when the system cannot tell.
std::optional<FileStamp> stamp_of_open_file(std::intptr_t handle);

/// The stamp of the file `path` names, symbolic links followed; nothing when
/// no file is there, or the system cannot tell.
std::optional<FileStamp> stamp_of(const char* path);

}  // namespace mkromcalls

#endif  // MKROMCALLS_FILES_FILE_IDENTITY_H_

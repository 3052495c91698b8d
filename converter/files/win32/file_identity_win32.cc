#include <io.h>
#include <windows.h>

#include "files/file_identity.h"

namespace mkromcalls {

namespace {

// The volume serial number and the file index name one file, whichever
// path or link it was reached through.
FileIdentity identity_from(const BY_HANDLE_FILE_INFORMATION& information) {
  return {information.dwVolumeSerialNumber,
          (std::uint64_t{information.nFileIndexHigh} << 32) |
              information.nFileIndexLow};
}

std::optional<FileIdentity> identity_of_handle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  if (handle == INVALID_HANDLE_VALUE ||
      GetFileInformationByHandle(handle, &information) == 0) {
    return std::nullopt;
  }
  return identity_from(information);
}

std::optional<FileStamp> stamp_of_handle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  FILE_BASIC_INFO basic;
  if (handle == INVALID_HANDLE_VALUE ||
      GetFileInformationByHandle(handle, &information) == 0 ||
      GetFileInformationByHandleEx(handle, FileBasicInfo, &basic,
                                   sizeof basic) == 0) {
    return std::nullopt;
  }
  FileStamp stamp;
  stamp.identity = identity_from(information);
  stamp.size = (std::uint64_t{information.nFileSizeHigh} << 32) |
               information.nFileSizeLow;
  stamp.modified = basic.LastWriteTime.QuadPart;
  stamp.changed = basic.ChangeTime.QuadPart;
  return stamp;
}

// Opens `path` for a look: no access asked and every kind of sharing
// allowed, so that the look disturbs nobody who holds the file. Backup
// semantics open a folder too.
HANDLE open_for_a_look(const char* path) {
  return CreateFileA(
      path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

std::optional<FileIdentity> identity_of(std::FILE* stream) {
  return identity_of_handle(
      reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
}

std::optional<FileIdentity> identity_of(const char* path) {
  const std::optional<FileStamp> stamp = stamp_of(path);
  if (!stamp) return std::nullopt;
  return stamp->identity;
}

std::optional<FileStamp> stamp_of_open_file(std::intptr_t handle) {
  return stamp_of_handle(reinterpret_cast<HANDLE>(handle));
}

std::optional<FileStamp> stamp_of(const char* path) {
  const HANDLE handle = open_for_a_look(path);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<FileStamp> stamp = stamp_of_handle(handle);
  CloseHandle(handle);
  return stamp;
}

}  // namespace mkromcalls

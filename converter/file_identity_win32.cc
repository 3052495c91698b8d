#include <io.h>
#include <windows.h>

#include "file_identity.h"

namespace mkromcalls {

namespace {

// The volume serial number and the file index name one file, whichever
// path or link it was reached through.
std::optional<FileIdentity> identity_of_handle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  if (handle == INVALID_HANDLE_VALUE ||
      GetFileInformationByHandle(handle, &information) == 0) {
    return std::nullopt;
  }
  return FileIdentity{information.dwVolumeSerialNumber,
                      (std::uint64_t{information.nFileIndexHigh} << 32) |
                          information.nFileIndexLow};
}

}  // namespace

std::optional<FileIdentity> identity_of(std::FILE* stream) {
  return identity_of_handle(
      reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
}

std::optional<FileIdentity> identity_of(const char* path) {
  // No access asked and every kind of sharing allowed: the look does not
  // disturb anyone who holds the file. Backup semantics open a folder too.
  const HANDLE handle = CreateFileA(
      path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<FileIdentity> identity = identity_of_handle(handle);
  CloseHandle(handle);
  return identity;
}

}  // namespace mkromcalls

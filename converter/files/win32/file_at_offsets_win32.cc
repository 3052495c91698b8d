/*
 * Reads a disk file on Windows at offsets the caller names, through a handle kept as an integer,
 * -1 when none is open. Each read carries its own offset, so none depends on where an earlier one
 * ended. Opening closes what was open before, so one object can serve several files in turn.
 */
#include <windows.h>

#include <algorithm>
#include <climits>

#include "files/file_at_offsets.h"

namespace mkromcalls {

namespace {

HANDLE as_handle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

bool FileAtOffsets::open(const char* path) {
  close();
  // Shared as the tool's other readers share it: a run that writes the file
  // meanwhile is not shut out.
  const HANDLE file =
      CreateFileA(path, GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  out_of_memory_ = file == INVALID_HANDLE_VALUE &&
                   (GetLastError() == ERROR_NOT_ENOUGH_MEMORY ||
                    GetLastError() == ERROR_OUTOFMEMORY);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  // Attributes that cannot be read come back with all bits set, the directory bit too, so that
  // file is refused.
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) ||
      (GetFileAttributesA(path) & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseHandle(file);
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  size_ = static_cast<std::uint64_t>(size.QuadPart);
  return true;
}

std::ptrdiff_t read_file_at(std::intptr_t handle, std::uint64_t offset,
                            char* buffer, std::size_t capacity) {
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  // The offset travels in two halves: 0x100000005 gives OffsetHigh 1 and Offset 5.
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD size = 0;
  // Capped to fit a DWORD, so a larger buffer may be filled only in part.
  const DWORD wanted =
      static_cast<DWORD>(std::min<std::size_t>(capacity, INT_MAX));
  if (!ReadFile(as_handle(handle), buffer, wanted, &size, &at)) {
    // Reading at or past the end fails with this error, which callers get as 0.
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  }
  return static_cast<std::ptrdiff_t>(size);
}

std::ptrdiff_t FileAtOffsets::read_at(std::uint64_t offset, char* buffer,
                                      std::size_t capacity) const {
  return read_file_at(handle_, offset, buffer, capacity);
}

void FileAtOffsets::close() {
  if (handle_ != -1) CloseHandle(as_handle(handle_));
  handle_ = -1;
  size_ = 0;
}

}  // namespace mkromcalls

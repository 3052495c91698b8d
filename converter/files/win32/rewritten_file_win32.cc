#include <windows.h>

#include <algorithm>
#include <climits>

#include "files/rewritten_file.h"

#include "files/file_at_offsets.h"

namespace mkromcalls {

namespace {

HANDLE as_handle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

OVERLAPPED at_offset(std::uint64_t offset) {
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

}  // namespace

bool RewrittenFile::open_in_place(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  // Shared as the C library shares a file it opens for writing.
  const HANDLE file =
      CreateFileA(path, GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    out_of_memory_ = GetLastError() == ERROR_NOT_ENOUGH_MEMORY ||
                     GetLastError() == ERROR_OUTOFMEMORY;
    return false;
  }
  LARGE_INTEGER size;
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
    CloseHandle(file);
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  old_size_ = static_cast<std::uint64_t>(size.QuadPart);
  return true;
}

std::ptrdiff_t RewrittenFile::read_at(std::uint64_t offset, char* buffer,
                                      std::size_t capacity) const {
  return read_file_at(handle_, offset, buffer, capacity);
}

bool RewrittenFile::write_at(std::uint64_t offset, const char* data,
                             std::size_t size) {
  while (size > 0) {
    OVERLAPPED at = at_offset(offset);
    DWORD written = 0;
    const DWORD wanted =
        static_cast<DWORD>(std::min<std::size_t>(size, INT_MAX));
    if (!WriteFile(as_handle(handle_), data, wanted, &written, &at) ||
        written == 0) {
      return false;
    }
    data += written;
    size -= written;
    offset += written;
  }
  return true;
}

bool RewrittenFile::cut_at(std::uint64_t size) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(size);
  return SetFilePointerEx(as_handle(handle_), at, nullptr, FILE_BEGIN) &&
         SetEndOfFile(as_handle(handle_));
}

bool RewrittenFile::mark_written() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return SetFileTime(as_handle(handle_), nullptr, nullptr, &now);
}

bool RewrittenFile::close_in_place() {
  const bool closed = CloseHandle(as_handle(handle_));
  handle_ = -1;
  return closed;
}

}  // namespace mkromcalls

#include <windows.h>

#include <string>

#include "replacement_file.h"

namespace mkromcalls {

namespace {

HANDLE as_handle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

// The file that `path` leads to once every link is followed, as a path the
// rename can take; `path` itself when nothing is there yet.
bool follow_links(const char* path, std::string& target) {
  const HANDLE file = CreateFileA(
      path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    target = path;
    return GetLastError() == ERROR_FILE_NOT_FOUND;
  }
  char final_path[MAX_PATH * 4];
  const DWORD size = GetFinalPathNameByHandleA(
      file, final_path, sizeof final_path, FILE_NAME_NORMALIZED);
  CloseHandle(file);
  if (size == 0 || size >= sizeof final_path) return false;
  target.assign(final_path, size);
  return true;
}

// The temporary file that Ctrl+C, Ctrl+Break or closing the console must
// remove: set while one exists. The handler runs on a thread of its own.
char pending_path[MAX_PATH * 4];
volatile LONG pending = 0;

BOOL WINAPI remove_pending(DWORD) {
  // Opened with FILE_SHARE_DELETE: it goes once the process ends.
  if (pending != 0) DeleteFileA(pending_path);
  return FALSE;  // and the process ends as it would have
}

void register_pending(const std::string& path) {
  if (path.size() >= sizeof pending_path) return;
  path.copy(pending_path, path.size());
  pending_path[path.size()] = '\0';
  InterlockedExchange(&pending, 1);
  static const BOOL installed = SetConsoleCtrlHandler(remove_pending, TRUE);
  (void)installed;
}

void unregister_pending() { InterlockedExchange(&pending, 0); }

}  // namespace

bool ReplacementFile::begin(const char* path) {
  discard();
  failed_ = false;
  if (!follow_links(path, target_)) return false;
  const DWORD attributes = GetFileAttributesA(target_.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) !=
          0) {
    return false;
  }
  // A name beside the target that no other file has, created exclusively
  // so that two runs never share one.
  for (DWORD attempt = 0; attempt < 100; ++attempt) {
    const std::string name = target_ + ".new-" +
                             std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(attempt);
    const HANDLE file =
        CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      handle_ = reinterpret_cast<std::intptr_t>(file);
      temporary_ = name;
      register_pending(temporary_);
      return true;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

bool ReplacementFile::write(const char* data, std::size_t size) {
  if (handle_ == -1 || failed_) return false;
  while (size > 0) {
    const DWORD chunk =
        size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD written = 0;
    if (WriteFile(as_handle(handle_), data, chunk, &written, nullptr) == 0 ||
        written == 0) {
      failed_ = true;
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

bool ReplacementFile::commit() {
  if (handle_ == -1) return false;
  const bool closed = CloseHandle(as_handle(handle_)) != 0;
  handle_ = -1;
  if (failed_ || !closed ||
      MoveFileExA(temporary_.c_str(), target_.c_str(),
                  MOVEFILE_REPLACE_EXISTING) == 0) {
    discard();
    return false;
  }
  unregister_pending();
  temporary_.clear();
  return true;
}

void ReplacementFile::discard() {
  if (handle_ != -1) CloseHandle(as_handle(handle_));
  handle_ = -1;
  if (!temporary_.empty()) {
    DeleteFileA(temporary_.c_str());
    unregister_pending();
    temporary_.clear();
  }
}

}  // namespace mkromcalls

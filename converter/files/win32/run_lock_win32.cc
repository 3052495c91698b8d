#include <windows.h>

#include <cctype>
#include <cstdio>

#include "files/run_lock.h"

namespace mkromcalls {

namespace {

// The folder's own path, links followed and in one letter case, so that
// every way of naming it gives the same lock; empty when it cannot be had.
std::string canonical_folder(const std::string& folder) {
  const HANDLE handle = CreateFileA(
      folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  char path[MAX_PATH * 4];
  const DWORD size = GetFinalPathNameByHandleA(handle, path, sizeof path,
                                               FILE_NAME_NORMALIZED);
  CloseHandle(handle);
  if (size == 0 || size >= sizeof path) return {};
  std::string canonical(path, size);
  for (char& byte : canonical) {
    byte = static_cast<char>(std::tolower(static_cast<unsigned char>(byte)));
  }
  return canonical;
}

// FNV-1a: a name for the folder's lock, short enough for any namespace.
std::uint64_t hash_of(const std::string& text) {
  std::uint64_t hash = 14695981039346656037u;
  for (const char byte : text) {
    hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211u;
  }
  return hash;
}

}  // namespace

bool RunLock::take(const std::string& folder, Kind /*kind*/, WaitNotice notice,
                   std::string_view shown_folder) {
  release();
  const std::string canonical = canonical_folder(folder);
  if (canonical.empty()) return false;
  // A folder cannot be locked on Windows: a named mutex stands for it, in
  // the namespace every session sees, so that runs from a service and from
  // a person's session take turns too. The system releases it, abandoned,
  // when its holder dies.
  char name[64];
  std::snprintf(name, sizeof name, "mkromcalls-run-%016llx",
                static_cast<unsigned long long>(hash_of(canonical)));
  HANDLE mutex =
      CreateMutexA(nullptr, FALSE, (std::string("Global\\") + name).c_str());
  if (mutex == nullptr) {
    mutex =
        CreateMutexA(nullptr, FALSE, (std::string("Local\\") + name).c_str());
  }
  if (mutex == nullptr) return false;
  DWORD waited =
      WaitForSingleObject(mutex, static_cast<DWORD>(kWaitNoticeAfter.count()));
  if (waited == WAIT_TIMEOUT) {
    if (notice != nullptr) notice(shown_folder);
    waited = WaitForSingleObject(mutex, INFINITE);
  }
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(mutex);
  return true;
}

void RunLock::release() {
  if (handle_ == -1) return;
  const HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
  handle_ = -1;
}

}  // namespace mkromcalls

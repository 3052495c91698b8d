#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "files/replacement_file.h"

namespace mkromcalls {

namespace {

HANDLE as_handle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

std::intptr_t as_number(HANDLE handle) {
  return reinterpret_cast<std::intptr_t>(handle);
}

constexpr DWORD kShareAll =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool is_missing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The file that `path` leads to once every link is followed, as a path the
// rename can take; `path` itself when nothing is there yet.
bool follow_links(const char* path, std::string& target) {
  const HANDLE file = CreateFileA(path, 0, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    target = path;
    return is_missing(GetLastError());
  }
  char final_path[MAX_PATH * 4];
  const DWORD size = GetFinalPathNameByHandleA(
      file, final_path, sizeof final_path, FILE_NAME_NORMALIZED);
  CloseHandle(file);
  if (size == 0 || size >= sizeof final_path) return false;
  target.assign(final_path, size);
  return true;
}

// Gives the file `from` the name `to`, in place of the file there. Windows
// refuses to replace a file that any program holds open, even for a moment:
// another run finding where the name leads, a virus scanner, an indexer.
// So a refusal is tried again, for about a second, before it stands.
bool replace_by_move(const char* from, const char* to) {
  constexpr int kTries = 50;
  constexpr DWORD kPauseMs = 20;
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExA(from, to,
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
      return true;
    }
    const DWORD error = GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) ||
        attempt == kTries) {
      return false;
    }
    Sleep(kPauseMs);
  }
}

// What Ctrl+C, Ctrl+Break or closing the console must remove: the open
// temporary file, set while there is one. The handler runs on a thread of
// its own; `guard` keeps it out while a file is made, renamed or written in
// place, as blocked signals do on POSIX systems.
CRITICAL_SECTION guard;
HANDLE pending_handle = INVALID_HANDLE_VALUE;

// Marks an open file, opened with DELETE access, to go when it is closed;
// the process's end closes it.
bool delete_on_close(HANDLE file) {
  FILE_DISPOSITION_INFO disposition = {};
  disposition.DeleteFile = TRUE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                    sizeof disposition) != 0;
}

BOOL WINAPI remove_pending(DWORD) {
  EnterCriticalSection(&guard);
  if (pending_handle != INVALID_HANDLE_VALUE) delete_on_close(pending_handle);
  LeaveCriticalSection(&guard);
  return FALSE;  // and the process ends as it would have
}

void install_handler() {
  static const bool installed = [] {
    InitializeCriticalSection(&guard);
    SetConsoleCtrlHandler(remove_pending, TRUE);
    return true;
  }();
  (void)installed;
}

class Guarded {
 public:
  Guarded() {
    install_handler();
    EnterCriticalSection(&guard);
  }
  ~Guarded() { LeaveCriticalSection(&guard); }
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;
};

bool write_all(HANDLE file, const char* data, std::size_t size) {
  while (size > 0) {
    const DWORD chunk =
        size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD written = 0;
    if (WriteFile(file, data, chunk, &written, nullptr) == 0 || written == 0) {
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

// True when the two open files have the same owner and access list, so
// that the new one, put in the old one's place, is what the old one was.
bool same_security(HANDLE old, HANDLE made) {
  constexpr SECURITY_INFORMATION kWhat =
      OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  PSID old_owner = nullptr;
  PSID made_owner = nullptr;
  PACL old_list = nullptr;
  PACL made_list = nullptr;
  PSECURITY_DESCRIPTOR old_descriptor = nullptr;
  PSECURITY_DESCRIPTOR made_descriptor = nullptr;
  bool same = false;
  if (GetSecurityInfo(old, SE_FILE_OBJECT, kWhat, &old_owner, nullptr,
                      &old_list, nullptr, &old_descriptor) == ERROR_SUCCESS &&
      GetSecurityInfo(made, SE_FILE_OBJECT, kWhat, &made_owner, nullptr,
                      &made_list, nullptr, &made_descriptor) == ERROR_SUCCESS) {
    same = old_owner != nullptr && made_owner != nullptr &&
           EqualSid(old_owner, made_owner) &&
           (old_list == nullptr) == (made_list == nullptr) &&
           (old_list == nullptr ||
            (old_list->AclSize == made_list->AclSize &&
             std::memcmp(old_list, made_list, old_list->AclSize) == 0));
  }
  if (old_descriptor != nullptr) LocalFree(old_descriptor);
  if (made_descriptor != nullptr) LocalFree(made_descriptor);
  return same;
}

// Gives the new file the old one's attributes (hidden, archive and the
// like). False where a rename would change what the file is: more names
// than one, another owner or access list.
bool take_on_what_the_file_is(HANDLE old, HANDLE made) {
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileInformationByHandle(old, &information) == 0 ||
      information.nNumberOfLinks > 1 || !same_security(old, made)) {
    return false;
  }
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                          FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  FILE_BASIC_INFO basic = {};  // times of 0 stay as they are
  basic.FileAttributes = information.dwFileAttributes & kKept;
  if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(made, FileBasicInfo, &basic,
                                    sizeof basic) != 0;
}

// Copies the first `size` bytes of `from` over the start of `to`.
bool copy_bytes(HANDLE from, HANDLE to, std::uint64_t size) {
  char buffer[16 * 1024];
  LARGE_INTEGER start = {};
  if (SetFilePointerEx(from, start, nullptr, FILE_BEGIN) == 0 ||
      SetFilePointerEx(to, start, nullptr, FILE_BEGIN) == 0) {
    return false;
  }
  for (std::uint64_t at = 0; at < size;) {
    DWORD read = 0;
    if (ReadFile(from, buffer, sizeof buffer, &read, nullptr) == 0 ||
        read == 0 || !write_all(to, buffer, read)) {
      return false;
    }
    at += read;
  }
  return SetEndOfFile(to) != 0;
}

}  // namespace

std::ptrdiff_t ReplacementFile::Current::read(char* buffer,
                                              std::size_t capacity) {
  if (handle == -1) return 0;
  const DWORD chunk =
      capacity > 0x40000000u ? 0x40000000u : static_cast<DWORD>(capacity);
  DWORD read = 0;
  if (ReadFile(as_handle(handle), buffer, chunk, &read, nullptr) == 0) {
    return -1;
  }
  return static_cast<std::ptrdiff_t>(read);
}

ReplacementFile::~ReplacementFile() {
  discard();
  close_current();
}

void ReplacementFile::close_current() {
  if (current_.handle != -1) CloseHandle(as_handle(current_.handle));
  current_.handle = -1;
}

ReplacementFile::Found ReplacementFile::open(const char* path, Purpose purpose,
                                             RunLock* turns,
                                             WaitNotice notice) {
  std::string target = path;
  // A new file's name is its own: a link put there is a file taken.
  const bool followed =
      purpose == Purpose::kCreate || follow_links(path, target);
  start_over(std::move(target), "\\/");
  purpose_ = purpose;
  if (!followed) return Found::kNotAFile;
  shown_folder_ = folder_;
  if (shown_folder_.rfind("\\\\?\\", 0) == 0) shown_folder_.erase(0, 4);
  if (shown_folder_.size() > 3 && shown_folder_.back() == '\\') {
    shown_folder_.pop_back();
  }
  // Before anything is looked at: what an earlier run is writing is in
  // place by the time this one reads it.
  lock_folder(turns, notice);

  // What dead runs left is removed: a live run holds its file open, and an
  // open file cannot be deleted. A copy kept while a run wrote the file in
  // place is a person's to look at.
  bool busy = false;
  WIN32_FIND_DATAA found;
  const HANDLE search =
      FindFirstFileA((prefix_ + base_ + ".*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string_view name = found.cFileName;
      const std::string full = prefix_ + std::string(name);
      if (is_temporary_name(name, base_)) {
        if (purpose != Purpose::kCompare) DeleteFileA(full.c_str());
      } else if (is_copy_name(name, base_)) {
        const HANDLE copy = CreateFileA(full.c_str(), DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
        if (copy == INVALID_HANDLE_VALUE) {
          if (GetLastError() == ERROR_SHARING_VIOLATION) busy = true;
        } else {
          CloseHandle(copy);
          if (copy_.empty()) copy_ = full;
        }
      }
    } while (FindNextFileA(search, &found) != 0);
    FindClose(search);
  }
  if (busy) return Found::kBusy;
  if (!copy_.empty()) return Found::kCopyLeft;
  if (purpose == Purpose::kCreate) {
    // The name is taken, whatever by.
    if (GetFileAttributesA(target_.c_str()) != INVALID_FILE_ATTRIBUTES ||
        !is_missing(GetLastError())) {
      return Found::kNotAFile;
    }
    return Found::kNothing;
  }

  const DWORD attributes = GetFileAttributesA(target_.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return is_missing(GetLastError()) ? Found::kNothing : Found::kUnreadable;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Found::kNotAFile;
  // Shared every way: a person may still save the file meanwhile, and the
  // run sees it.
  const HANDLE file = CreateFileA(target_.c_str(), GENERIC_READ, kShareAll,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return is_missing(GetLastError()) ? Found::kNothing : Found::kUnreadable;
  }
  current_.handle = as_number(file);
  if (GetFileType(file) != FILE_TYPE_DISK) {
    close_current();
    return Found::kNotAFile;
  }
  return note_stamp();
}

bool ReplacementFile::path_holds_new_version() const {
  // While nothing differed, the version found was closed at `start`, and
  // the path is all there is left to read: only the temporary file is
  // compared with it.
  if (!differs_ || handle_ == -1) return false;
  const HANDLE file = CreateFileA(target_.c_str(), GENERIC_READ, kShareAll,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  bool same = GetFileType(file) == FILE_TYPE_DISK &&
              GetFileSizeEx(file, &size) != 0 &&
              static_cast<std::uint64_t>(size.QuadPart) == written_;
  const HANDLE temporary = as_handle(handle_);
  LARGE_INTEGER start = {};
  same = same && SetFilePointerEx(temporary, start, nullptr, FILE_BEGIN) != 0;
  char ours[16 * 1024];
  char theirs[sizeof ours];
  for (std::uint64_t at = 0; same && at < written_;) {
    DWORD got_ours = 0;
    DWORD got_theirs = 0;
    same = ReadFile(temporary, ours, sizeof ours, &got_ours, nullptr) != 0 &&
           ReadFile(file, theirs, got_ours, &got_theirs, nullptr) != 0 &&
           got_ours > 0 && got_ours == got_theirs &&
           std::memcmp(ours, theirs, got_ours) == 0;
    at += got_ours;
  }
  CloseHandle(file);
  return same;
}

bool ReplacementFile::unchanged() const {
  if (!target_exists_) {
    return GetFileAttributesA(target_.c_str()) == INVALID_FILE_ATTRIBUTES &&
           is_missing(GetLastError());
  }
  return stamp_of(target_.c_str()) == stamp_;
}

bool ReplacementFile::start() {
  discard();
  failed_ = false;
  creation_failed_ = false;
  not_writable_ = false;
  if (!make_room_to_compare()) return false;
  written_ = 0;
  differs_ = !target_exists_;
  if (target_.empty()) return false;
  // Read by now. A file held open cannot be replaced, by another run
  // either; its stamp tells from here on whether it changed.
  close_current();
  if (purpose_ == Purpose::kCompare) return true;
  // With no file yet, the new version differs from the first byte.
  if (!differs_) return true;
  creation_failed_ = !make_temporary();
  return !creation_failed_;
}

bool ReplacementFile::folder_allows_files() const {
  // Windows tells only by trying, when the temporary file is made.
  return true;
}

bool ReplacementFile::may_write_file() const {
  // The plain run writes the file itself: a file that it could not write
  // (read-only, say) is not replaced either.
  const HANDLE writable = CreateFileA(target_.c_str(), GENERIC_WRITE, kShareAll,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
  if (writable == INVALID_HANDLE_VALUE) return false;
  CloseHandle(writable);
  return true;
}

bool ReplacementFile::make_temporary() {
  // Not for secrecy: only to tell concurrent runs apart.
  std::uint64_t seed = std::uint64_t{GetCurrentProcessId()} * 2654435761u ^
                       GetTickCount64() ^
                       reinterpret_cast<std::uintptr_t>(this);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string letters = random_letters(seed);
    std::string name = prefix_ + temporary_name(base_, letters);
    const Guarded guarded;
    // Shared for reading only: while this run holds it open, no other run
    // can delete it, and that is how they tell it from a dead run's.
    const HANDLE file = CreateFileA(
        name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ,
        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return false;
    }
    handle_ = as_number(file);
    // Moved, not copied: nothing that can fail for memory stands between
    // the file's making and its being known to be removed.
    temporary_ = std::move(name);
    letters_ = std::move(letters);
    pending_handle = file;
    return true;
  }
  return false;
}

bool ReplacementFile::write_to_temporary(const char* data, std::size_t size) {
  return write_all(as_handle(handle_), data, size);
}

bool ReplacementFile::copy_current_into_temporary(std::uint64_t size) {
  return copy_through_memory(0, size);
}

std::ptrdiff_t ReplacementFile::read_current_at(std::uint64_t offset,
                                                char* buffer,
                                                std::size_t size) {
  // Opened for each read and closed at once, so that a person's save, in
  // place or by a rename, is never held up; the stamp tells of it.
  const HANDLE file = CreateFileA(target_.c_str(), GENERIC_READ, kShareAll,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  std::size_t got = 0;
  bool failed = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) == 0;
  while (!failed && got < size) {
    const DWORD chunk =
        size - got > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size - got);
    DWORD read = 0;
    if (ReadFile(file, buffer + got, chunk, &read, nullptr) == 0) {
      failed = true;
    } else if (read == 0) {
      break;
    }
    got += read;
  }
  CloseHandle(file);
  return failed ? -1 : static_cast<std::ptrdiff_t>(got);
}

ReplacementFile::Outcome ReplacementFile::commit() {
  if (const std::optional<Outcome> settled = settle_while_same()) {
    return *settled;
  }
  if (handle_ == -1) return Outcome::kWriteFailed;
  const HANDLE file = as_handle(handle_);
  bool in_place = false;
  if (!failed_ && target_exists_) {
    const HANDLE old = CreateFileA(
        target_.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES, kShareAll,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    in_place =
        old == INVALID_HANDLE_VALUE || !take_on_what_the_file_is(old, file);
    if (old != INVALID_HANDLE_VALUE) CloseHandle(old);
  }
  // The data reaches the disk before the new name does.
  if (failed_ || FlushFileBuffers(file) == 0) {
    discard();
    return Outcome::kWriteFailed;
  }
  if (!unchanged()) {
    const bool made_meanwhile =
        purpose_ != Purpose::kCreate && path_holds_new_version();
    discard();
    return made_meanwhile ? Outcome::kUnchanged : Outcome::kChanged;
  }
  if (purpose_ == Purpose::kCreate) return publish_new();
  if (in_place) return write_in_place();
  const Guarded guarded;
  pending_handle = INVALID_HANDLE_VALUE;
  // A file with open handles cannot be moved, nor replaced.
  CloseHandle(file);
  handle_ = -1;
  close_current();
  const bool moved = replace_by_move(temporary_.c_str(), target_.c_str());
  if (!moved) DeleteFileA(temporary_.c_str());
  temporary_.clear();
  return moved ? Outcome::kReplaced : Outcome::kWriteFailed;
}

ReplacementFile::Outcome ReplacementFile::publish_new() {
  const Guarded guarded;
  pending_handle = INVALID_HANDLE_VALUE;
  CloseHandle(as_handle(handle_));
  handle_ = -1;
  // Without MOVEFILE_REPLACE_EXISTING, a name that is taken stays taken.
  const bool moved = MoveFileExA(temporary_.c_str(), target_.c_str(),
                                 MOVEFILE_WRITE_THROUGH) != 0;
  const DWORD error = moved ? ERROR_SUCCESS : GetLastError();
  if (!moved) DeleteFileA(temporary_.c_str());
  temporary_.clear();
  if (moved) return Outcome::kReplaced;
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS
             ? Outcome::kChanged
             : Outcome::kWriteFailed;
}

ReplacementFile::Outcome ReplacementFile::write_in_place() {
  // Until the file is whole again, Ctrl+C waits.
  const Guarded guarded;
  pending_handle = INVALID_HANDLE_VALUE;
  CloseHandle(as_handle(handle_));
  handle_ = -1;
  // The complete copy, under a name no sweep removes, is on the disk
  // before the file is touched, and held open while the file is written.
  copy_ = prefix_ + copy_name(base_, letters_);
  const bool moved = MoveFileExA(temporary_.c_str(), copy_.c_str(),
                                 MOVEFILE_WRITE_THROUGH) != 0;
  if (!moved) DeleteFileA(temporary_.c_str());
  temporary_.clear();
  const HANDLE copy =
      moved ? CreateFileA(copy_.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ,
                          nullptr, OPEN_EXISTING, 0, nullptr)
            : INVALID_HANDLE_VALUE;
  const HANDLE file =
      copy == INVALID_HANDLE_VALUE
          ? INVALID_HANDLE_VALUE
          : CreateFileA(target_.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                        OPEN_EXISTING, 0, nullptr);
  const bool same = file != INVALID_HANDLE_VALUE &&
                    stamp_of_open_file(as_number(file)) == stamp_;
  if (!same) {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (copy != INVALID_HANDLE_VALUE) CloseHandle(copy);
    if (moved) DeleteFileA(copy_.c_str());
    copy_.clear();
    close_current();
    return file == INVALID_HANDLE_VALUE ? Outcome::kWriteFailed
                                        : Outcome::kChanged;
  }
  const bool written =
      copy_bytes(copy, file, written_) && FlushFileBuffers(file) != 0;
  const bool closed = CloseHandle(file) != 0;
  close_current();
  if (!written || !closed) {
    CloseHandle(copy);
    return Outcome::kInPlaceFailed;  // the copy stays, for the person
  }
  if (!delete_on_close(copy)) {
    CloseHandle(copy);
    DeleteFileA(copy_.c_str());
  } else {
    CloseHandle(copy);
  }
  copy_.clear();
  return Outcome::kWrittenInPlace;
}

void ReplacementFile::discard() {
  if (handle_ == -1) return;
  const Guarded guarded;
  pending_handle = INVALID_HANDLE_VALUE;
  const HANDLE file = as_handle(handle_);
  // Through the handle, which no other run can delete the file past.
  const bool marked = delete_on_close(file);
  CloseHandle(file);
  if (!marked) DeleteFileA(temporary_.c_str());
  handle_ = -1;
  temporary_.clear();
}

}  // namespace mkromcalls

// Faults that a real system gives too seldom to wait for, made on demand
// for the end-to-end tests: loaded into the program with LD_PRELOAD, and
// told by its environment which fault to make.
//
//   MKROMCALLS_FAULT=fsync-file    every fsync of a plain file fails (EIO)
//   MKROMCALLS_FAULT=fsync-folder  every fsync of a folder fails (EIO)
//   MKROMCALLS_FAULT=ftruncate     every ftruncate fails (EIO)
//   MKROMCALLS_FAULT=term-on-create  SIGTERM is raised right after a file
//                                  whose name holds ".mkromcalls-new-" is
//                                  created
//   MKROMCALLS_FAULT=read-include  a romcalls.h opened for reading gives
//                                  its first read (read or pread), then
//                                  fails every later one (EIO)
//   MKROMCALLS_FAULT=read-include-after=N  the same after its first N
//                                  reads
//   MKROMCALLS_FAULT=read-include-at-once  every read of it fails
//   MKROMCALLS_FAULT=change-include-after-read  right after the first read
//                                  of romcalls.h, a line is added to it, as
//                                  an editor's save would
//   MKROMCALLS_FAULT=change-include-at-end  the same right after a read of
//                                  romcalls.h finds its end, once
//   MKROMCALLS_FAULT=copy-file-range-exdev  every copy_file_range fails
//                                  as between two file systems (EXDEV)
//   MKROMCALLS_FAULT=change-include-on-copy  the same right after a file is
//                                  renamed to a name that holds
//                                  ".mkromcalls-saved-"
//   MKROMCALLS_FAULT=term-on-rename  SIGTERM is raised right after a file
//                                  whose name holds ".mkromcalls-new-" is
//                                  renamed
//   MKROMCALLS_FAULT=fopen-no-memory  every fopen fails for lack of
//                                  memory (ENOMEM), as under a tight cap
//   MKROMCALLS_FAULT=include-not-writable  romcalls.h itself cannot be
//                                  opened for writing (EACCES), though
//                                  the files beside it can
//   MKROMCALLS_FAULT=no-memory-to-write  the same for every fopen and
//                                  every open for writing, and for those
//                                  only
//   MKROMCALLS_FAULT=no-memory-at=K  the Kth malloc, calloc or realloc of
//                                  the run, counted over every thread,
//                                  fails (ENOMEM), and only that one;
//                                  K=0 refuses none and, at the end of the
//                                  run, notes in the log how many there
//                                  were
// With MKROMCALLS_FAULT_LOG naming a file, every rename and every fsync of
// a folder is noted in it, a line each, in the order they happened.
// The library defines read itself: the C library's checked inline one must
// not stand in for it here.
#undef _FORTIFY_SOURCE

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

bool fault_is(const char* name) {
  const char* fault = std::getenv("MKROMCALLS_FAULT");
  return fault != nullptr && std::strcmp(fault, name) == 0;
}

constexpr std::string_view kIncludeFileName = "romcalls.h";
constexpr std::string_view kSavedMark = ".mkromcalls-saved-";
constexpr char kNewMark[] = ".mkromcalls-new-";
// What a save made while the run reads or writes adds to the file.
constexpr std::string_view kSavedLine = "; saved by an editor meanwhile\r\n";

// The romcalls.h open for reading, its path, whether it has been read
// once, and how many reads it has given.
int include_descriptor = -1;
std::string include_path;
bool include_read = false;
long include_reads = 0;

bool names_include_file(std::string_view path) {
  return path == kIncludeFileName ||
         (path.size() > kIncludeFileName.size() &&
          path.substr(path.size() - kIncludeFileName.size() - 1) ==
              "/" + std::string(kIncludeFileName));
}

// True when opening `path` for writing is to fail, as for a file that may
// not be written.
bool include_not_writable(const char* path) {
  if (fault_is("include-not-writable") && names_include_file(path)) {
    errno = EACCES;
    return true;
  }
  return false;
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Adds a line to the file `path`, through the C library's own calls.
void save_meanwhile(const std::string& path) {
  const int file = next<int (*)(const char*, int, ...)>("open")(
      path.c_str(), O_WRONLY | O_APPEND);
  if (file < 0) return;
  if (write(file, kSavedLine.data(), kSavedLine.size()) < 0) {
    // The test sees that the file did not change.
  }
  next<int (*)(int)>("close")(file);
}

// Notes `what` in the log that MKROMCALLS_FAULT_LOG names, if any.
void log(std::string_view what) {
  const char* log_path = std::getenv("MKROMCALLS_FAULT_LOG");
  if (log_path == nullptr) return;
  const int file = next<int (*)(const char*, int, ...)>("open")(
      log_path, O_WRONLY | O_APPEND | O_CREAT, 0644);
  if (file < 0) return;
  const std::string line = std::string(what) + "\n";
  if (write(file, line.data(), line.size()) < 0) {
    // A line missing from the log fails the test that reads it.
  }
  next<int (*)(int)>("close")(file);
}

// The N of read-include-after=N, or -1 for another fault.
long reads_before_failure() {
  constexpr std::string_view kFault = "read-include-after=";
  const char* fault = std::getenv("MKROMCALLS_FAULT");
  if (fault == nullptr ||
      std::strncmp(fault, kFault.data(), kFault.size()) != 0) {
    return -1;
  }
  return std::atol(fault + kFault.size());
}

void after_open(const char* path, int flags, int result) {
  if (result >= 0 && (flags & O_CREAT) != 0 && (flags & O_EXCL) != 0 &&
      std::strstr(path, kNewMark) != nullptr && fault_is("term-on-create")) {
    std::raise(SIGTERM);
  }
  if (result >= 0 && (flags & O_ACCMODE) == O_RDONLY &&
      names_include_file(path) &&
      (fault_is("read-include") || fault_is("read-include-at-once") ||
       reads_before_failure() >= 0 || fault_is("change-include-after-read") ||
       fault_is("change-include-at-end"))) {
    include_descriptor = result;
    include_path = path;
    include_read = false;
    include_reads = 0;
  }
}

// Opens through the C library's `name`, then makes the fault asked for.
int forward_open(const char* name, const char* path, int flags, mode_t mode) {
  if (fault_is("no-memory-to-write") && (flags & O_ACCMODE) != O_RDONLY) {
    errno = ENOMEM;
    return -1;
  }
  if ((flags & O_ACCMODE) != O_RDONLY && include_not_writable(path)) return -1;
  const int result =
      next<int (*)(const char*, int, ...)>(name)(path, flags, mode);
  after_open(path, flags, result);
  return result;
}

mode_t mode_of(int flags, va_list arguments) {
  return (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(arguments, int))
                                : 0;
}

// True when this read of `descriptor` is to fail.
bool fails_read(int descriptor) {
  if (descriptor != include_descriptor ||
      fault_is("change-include-after-read") ||
      fault_is("change-include-at-end")) {
    return false;
  }
  const long given = fault_is("read-include-at-once") ? 0
                     : fault_is("read-include")       ? 1
                                                      : reads_before_failure();
  if (include_reads >= given) {
    errno = EIO;
    return true;
  }
  ++include_reads;
  return false;
}

// Makes the faults that follow a read of `descriptor` that gave `result`.
void after_read(int descriptor, ssize_t result) {
  if (descriptor != include_descriptor || include_read) return;
  if ((result > 0 && fault_is("change-include-after-read")) ||
      (result == 0 && fault_is("change-include-at-end"))) {
    include_read = true;
    save_meanwhile(include_path);
  }
}

// True when this fopen, with `mode`, is to fail for lack of memory.
bool fopen_fails(const char* mode) {
  if (fault_is("fopen-no-memory") ||
      (fault_is("no-memory-to-write") && std::strchr(mode, 'r') == nullptr)) {
    errno = ENOMEM;
    return true;
  }
  return false;
}

// The number after `fault` in MKROMCALLS_FAULT, or -1 where that is
// another fault; read with nothing that allocates.
long long fault_number(std::string_view fault) {
  const char* named = std::getenv("MKROMCALLS_FAULT");
  if (named == nullptr ||
      std::strncmp(named, fault.data(), fault.size()) != 0) {
    return -1;
  }
  return std::atoll(named + fault.size());
}

std::atomic<unsigned long long> allocations{0};

// True when this allocation is to fail.
bool refuses() {
  static const long long refused = fault_number("no-memory-at=");
  if (refused < 0) return false;
  if (allocations.fetch_add(1) + 1 ==
      static_cast<unsigned long long>(refused)) {
    errno = ENOMEM;
    return true;
  }
  return false;
}

// With no-memory-at=0, how many allocations the run made, for the test
// that refuses each in turn.
__attribute__((destructor)) void log_allocations() {
  if (fault_number("no-memory-at=") != 0) return;
  char line[32];
  std::snprintf(line, sizeof line, "allocations %llu", allocations.load());
  log(line);
}

}  // namespace

extern "C" {

// The C library's own allocator, which it exports under these names: no
// lookup, and so no allocation, stands before it.
void* __libc_malloc(size_t size);  // NOLINT(bugprone-reserved-identifier)
void* __libc_calloc(size_t count,  // NOLINT(bugprone-reserved-identifier)
                    size_t size);
void* __libc_realloc(void* block,  // NOLINT(bugprone-reserved-identifier)
                     size_t size);

void* malloc(size_t size) {
  if (refuses()) return nullptr;
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  if (refuses()) return nullptr;
  return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) {
  if (size > 0 && refuses()) return nullptr;
  return __libc_realloc(block, size);
}

FILE* fopen(const char* path, const char* mode) {
  if (fopen_fails(mode)) return nullptr;
  if (std::strpbrk(mode, "wa+") != nullptr && include_not_writable(path)) {
    return nullptr;
  }
  return next<FILE* (*)(const char*, const char*)>("fopen")(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
  if (fopen_fails(mode)) return nullptr;
  if (std::strpbrk(mode, "wa+") != nullptr && include_not_writable(path)) {
    return nullptr;
  }
  return next<FILE* (*)(const char*, const char*)>("fopen64")(path, mode);
}

int fsync(int descriptor) {
  struct stat status;
  if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    log("fsync folder");
  }
  if (fstat(descriptor, &status) == 0 &&
      ((S_ISREG(status.st_mode) && fault_is("fsync-file")) ||
       (S_ISDIR(status.st_mode) && fault_is("fsync-folder")))) {
    errno = EIO;
    return -1;
  }
  return next<int (*)(int)>("fsync")(descriptor);
}

ssize_t read(int descriptor, void* buffer, size_t size) {
  if (fails_read(descriptor)) return -1;
  const ssize_t result =
      next<ssize_t (*)(int, void*, size_t)>("read")(descriptor, buffer, size);
  if (result >= 0) after_read(descriptor, result);
  return result;
}

ssize_t pread(int descriptor, void* buffer, size_t size, off_t offset) {
  if (fails_read(descriptor)) return -1;
  const ssize_t result = next<ssize_t (*)(int, void*, size_t, off_t)>("pread")(
      descriptor, buffer, size, offset);
  if (result >= 0) after_read(descriptor, result);
  return result;
}

ssize_t pread64(int descriptor, void* buffer, size_t size, off64_t offset) {
  if (fails_read(descriptor)) return -1;
  const ssize_t result = next<ssize_t (*)(int, void*, size_t, off64_t)>(
      "pread64")(descriptor, buffer, size, offset);
  if (result >= 0) after_read(descriptor, result);
  return result;
}

int rename(const char* from, const char* to) {
  const int result =
      next<int (*)(const char*, const char*)>("rename")(from, to);
  log("rename");
  if (result != 0) return result;
  const std::string_view renamed(to);
  const std::size_t saved = renamed.find(kSavedMark);
  if (saved != std::string_view::npos && fault_is("change-include-on-copy")) {
    save_meanwhile(std::string(renamed.substr(0, saved)));
  }
  if (std::strstr(from, kNewMark) != nullptr && fault_is("term-on-rename")) {
    std::raise(SIGTERM);
  }
  return result;
}

int close(int descriptor) {
  if (descriptor == include_descriptor) include_descriptor = -1;
  return next<int (*)(int)>("close")(descriptor);
}

ssize_t copy_file_range(int in, off64_t* in_offset, int out,
                        off64_t* out_offset, size_t size, unsigned flags) {
  if (fault_is("copy-file-range-exdev")) {
    errno = EXDEV;
    return -1;
  }
  return next<ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned)>(
      "copy_file_range")(in, in_offset, out, out_offset, size, flags);
}

int ftruncate(int descriptor, off_t length) {
  if (fault_is("ftruncate")) {
    errno = EIO;
    return -1;
  }
  return next<int (*)(int, off_t)>("ftruncate")(descriptor, length);
}

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_of(flags, arguments);
  va_end(arguments);
  return forward_open("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_of(flags, arguments);
  va_end(arguments);
  return forward_open("open64", path, flags, mode);
}

}  // extern "C"

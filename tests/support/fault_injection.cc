// Faults that a real system gives too seldom to wait for, made on demand
// for the end-to-end tests: loaded into the program with LD_PRELOAD, and
// told by its environment which fault to make.
//
//   MKROMCALLS_FAULT=fsync-file    every fsync of a plain file fails (EIO)
//   MKROMCALLS_FAULT=fsync-folder  every fsync of a folder fails (EIO)
//   MKROMCALLS_FAULT=ftruncate     every ftruncate fails (EIO)
//   MKROMCALLS_FAULT=term-on-create  SIGTERM is raised right after a file
//                                  whose name holds ".new-" is created
//   MKROMCALLS_FAULT=read-include  a romcalls.h opened for reading gives
//                                  its first read, then fails every
//                                  later one (EIO)
//   MKROMCALLS_FAULT=read-include-at-once  every read of it fails
// The library defines read itself: the C library's checked inline one must
// not stand in for it here.
#undef _FORTIFY_SOURCE

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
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

// The romcalls.h open for reading, and whether it has been read once.
int include_descriptor = -1;
bool include_read = false;

bool names_include_file(std::string_view path) {
  return path == kIncludeFileName ||
         (path.size() > kIncludeFileName.size() &&
          path.substr(path.size() - kIncludeFileName.size() - 1) ==
              "/" + std::string(kIncludeFileName));
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void after_open(const char* path, int flags, int result) {
  if (result >= 0 && (flags & O_CREAT) != 0 && (flags & O_EXCL) != 0 &&
      std::strstr(path, ".new-") != nullptr && fault_is("term-on-create")) {
    std::raise(SIGTERM);
  }
  if (result >= 0 && (flags & O_ACCMODE) == O_RDONLY &&
      names_include_file(path) &&
      (fault_is("read-include") || fault_is("read-include-at-once"))) {
    include_descriptor = result;
    include_read = false;
  }
}

// Opens through the C library's `name`, then makes the fault asked for.
int forward_open(const char* name, const char* path, int flags, mode_t mode) {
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
  if (descriptor != include_descriptor) return false;
  if (include_read || fault_is("read-include-at-once")) {
    errno = EIO;
    return true;
  }
  include_read = true;
  return false;
}

}  // namespace

extern "C" {

int fsync(int descriptor) {
  struct stat status;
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
  return next<ssize_t (*)(int, void*, size_t)>("read")(descriptor, buffer,
                                                       size);
}

int close(int descriptor) {
  if (descriptor == include_descriptor) include_descriptor = -1;
  return next<int (*)(int)>("close")(descriptor);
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

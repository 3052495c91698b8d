// replace_floor FILE SIZE: the least that any safe replacement of FILE by a
// new version of SIZE bytes must do, for the --keep-notes run to be timed
// against: read FILE whole, write SIZE bytes to a new file beside it, sync
// that file, rename it over FILE, sync the folder. The bytes written are
// whatever the last block read of FILE held, over and over.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool fail(const char* what) {
  std::perror(what);
  return false;
}

bool replace(const std::string& path, std::size_t size) {
  // One block serves for both: the old file passes through it, and the new
  // file is made of what it holds at the end, over and over.
  static char block[64 * 1024];
  const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail("replace_floor: open");
  for (ssize_t got; (got = read(in, block, sizeof block)) != 0;) {
    if (got < 0) return fail("replace_floor: read");
  }
  close(in);

  const std::string temporary = path + ".floor";
  const int out =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) return fail("replace_floor: create");
  for (std::size_t at = 0; at < size;) {
    const std::size_t chunk =
        size - at < sizeof block ? size - at : sizeof block;
    const ssize_t put = write(out, block, chunk);
    if (put < 0) return fail("replace_floor: write");
    at += static_cast<std::size_t>(put);
  }
  if (fsync(out) != 0) return fail("replace_floor: fsync");
  close(out);
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    return fail("replace_floor: rename");
  }
  const std::size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (directory < 0 || fsync(directory) != 0) {
    return fail("replace_floor: fsync of the folder");
  }
  close(directory);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  char* end = nullptr;
  const unsigned long size = argc == 3 ? std::strtoul(argv[2], &end, 10) : 0;
  if (argc != 3 || *argv[2] == '\0' || *end != '\0') {
    std::fprintf(stderr, "usage: replace_floor FILE SIZE\n");
    return 2;
  }
  return replace(argv[1], size) ? 0 : 1;
}

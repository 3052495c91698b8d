// make_list N [FILE]: writes an entry list of N records to FILE, or to
// standard output.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "list_generator.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_list RECORDS [FILE]\n");
    return 2;
  }
  char* end = nullptr;
  const unsigned long records = std::strtoul(argv[1], &end, 10);
  // "12x" leaves `end` at the x. An empty argument leaves it at the terminator, as a good number
  // does, hence the test of its own. The upper limit keeps the cast below from dropping bits.
  if (*argv[1] == '\0' || *end != '\0' || records > 0xFFFFFFFFul) {
    std::fprintf(stderr, "make_list: not a record count: %s\n", argv[1]);
    return 2;
  }
  const std::string list =
      mkromcalls::bench::generate_list(static_cast<std::uint32_t>(records));
  // Binary mode, so that no platform translates the list's CR LF.
  std::FILE* out = argc == 3 ? std::fopen(argv[2], "wb") : stdout;
  if (out == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  const bool written =
      std::fwrite(list.data(), 1, list.size(), out) == list.size();
  // The close comes first in the test, so it runs after a short write too; buffered bytes may fail
  // only there.
  if (std::fclose(out) != 0 || !written) {
    std::perror("make_list: write");
    return 1;
  }
  return 0;
}

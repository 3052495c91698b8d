// How fast the plain run's look reads an include file, against a plain
// read of the same file in blocks: the best of several rounds of each,
// taken in turn, in GB/s.
//   look_speed FILE [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "files/file_at_offsets.h"
#include "old_file/notes_check.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: look_speed FILE [ROUNDS]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
  mkromcalls::FileAtOffsets file;
  if (!file.open(argv[1])) {
    std::fprintf(stderr, "look_speed: cannot open %s\n", argv[1]);
    return 1;
  }
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  const std::unique_ptr<char[]> block(new char[kBlock]);
  double best_look = 1e9;
  double best_read = 1e9;
  for (int round = 0; round < rounds; ++round) {
    Clock::time_point start = Clock::now();
    if (mkromcalls::look_for_notes(file) != mkromcalls::NotesFound::kNothing) {
      std::fprintf(stderr, "look_speed: %s holds notes\n", argv[1]);
      return 1;
    }
    best_look = std::min(best_look, seconds_since(start));
    start = Clock::now();
    for (std::uint64_t at = 0;;) {
      const std::ptrdiff_t got = file.read_at(at, block.get(), kBlock);
      if (got <= 0) break;
      at += static_cast<std::uint64_t>(got);
    }
    best_read = std::min(best_read, seconds_since(start));
  }
  const double gigabytes = static_cast<double>(file.size()) / 1e9;
  std::printf("%.3f %.3f %.2f %.2f\n", best_look * 1e3, best_read * 1e3,
              gigabytes / best_look, gigabytes / best_read);
  return 0;
}

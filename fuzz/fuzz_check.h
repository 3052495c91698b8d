// Helpers shared by the fuzz targets: a check that stops the run with the
// broken property named, and the block size each input is also read in.
#ifndef MKROMCALLS_FUZZ_FUZZ_CHECK_H_
#define MKROMCALLS_FUZZ_FUZZ_CHECK_H_

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Aborts, so that libFuzzer saves the input and a replay fails.
#define FUZZ_CHECK(condition)                                                  \
  do {                                                                         \
    if (!(condition)) {                                                        \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, \
                   #condition);                                                \
      std::abort();                                                            \
    }                                                                          \
  } while (false)

namespace mkromcalls::fuzzing {

/// A block size from 1 to 16 bytes, chosen by the input itself.
inline std::size_t block_size_for(std::string_view bytes) {
  return bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes[0]) % 16;
}

}  // namespace mkromcalls::fuzzing

#endif  // MKROMCALLS_FUZZ_FUZZ_CHECK_H_

// Helpers shared by the fuzz targets: a check that stops the run with the
// broken property named, and a byte source that cuts its input into blocks
// of a chosen size.
#ifndef MKROMCALLS_FUZZ_FUZZ_CHECK_H_
#define MKROMCALLS_FUZZ_FUZZ_CHECK_H_

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "scanner.h"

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

/// Hands out its bytes `block` at a time, as a file read in small blocks.
class ChunkedSource : public ByteSource {
 public:
  ChunkedSource(std::string_view bytes, std::size_t block)
      : rest_(bytes), block_(block) {}
  std::ptrdiff_t read(char* buffer, std::size_t capacity) override {
    const std::ptrdiff_t size =
        MemorySource(rest_.substr(0, std::min(block_, capacity)))
            .read(buffer, capacity);
    rest_.remove_prefix(static_cast<std::size_t>(size));
    return size;
  }

 private:
  std::string_view rest_;
  std::size_t block_;
};

/// A block size from 1 to 16 bytes, chosen by the input itself.
inline std::size_t block_size_for(std::string_view bytes) {
  return bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes[0]) % 16;
}

}  // namespace mkromcalls::fuzzing

#endif  // MKROMCALLS_FUZZ_FUZZ_CHECK_H_

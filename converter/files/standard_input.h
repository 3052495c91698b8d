// Standard input as a byte source for a protocol spoken over it: a read
// hands over whatever has come, as soon as anything has, and the bytes
// come as they were sent, CR LF and all, on every platform.
#ifndef MKROMCALLS_FILES_STANDARD_INPUT_H_
#define MKROMCALLS_FILES_STANDARD_INPUT_H_

#include <cstddef>

#include "files/byte_streams.h"

namespace mkromcalls {

class StandardInput : public ByteSource {
 public:
  /// Makes standard input binary where the platform would turn its CR LF
  /// into LF.
  StandardInput();
  /// Waits for bytes, and returns those there are, up to `capacity`; 0 at
  /// the end of input, -1 when a read failed.
  std::ptrdiff_t read(char* buffer, std::size_t capacity) override;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_FILES_STANDARD_INPUT_H_

/*
 * Serves bytes in memory by copying from the front of a view and then shrinking it.
 */
#include "files/byte_streams.h"

#include <algorithm>
#include <cstring>

namespace mkromcalls {

std::ptrdiff_t MemorySource::read(char* buffer, std::size_t capacity) {
  const std::size_t size = std::min(capacity, rest_.size());
  // An empty view may have a null pointer, which `memcpy` must not get.
  if (size == 0) return 0;
  std::memcpy(buffer, rest_.data(), size);
  rest_.remove_prefix(size);
  return static_cast<std::ptrdiff_t>(size);
}

}  // namespace mkromcalls

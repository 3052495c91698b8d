/*
 * Copies from memory at a given offset, cut short at the end of the bytes.
 */
#include "files/file_at_offsets.h"

#include <algorithm>
#include <cstring>

namespace mkromcalls {

std::ptrdiff_t MemoryAtOffsets::read_at(std::uint64_t offset, char* buffer,
                                        std::size_t capacity) const {
  // Must come before the subtraction below, which would wrap for an offset past the end.
  if (offset >= bytes_.size()) return 0;
  const std::size_t size = std::min<std::size_t>(
      capacity, bytes_.size() - static_cast<std::size_t>(offset));
  std::memcpy(buffer, bytes_.data() + offset, size);
  return static_cast<std::ptrdiff_t>(size);
}

}  // namespace mkromcalls

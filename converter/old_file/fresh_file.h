// Whether an include file is exactly what the tool writes for some list:
// its header, then fresh entry blocks one after another, and nothing else,
// so that nothing in it is a person's. Read at the speed of reading: a few
// comparisons of whole runs of bytes per block, and a large file in pieces
// side by side.
#ifndef MKROMCALLS_OLD_FILE_FRESH_FILE_H_
#define MKROMCALLS_OLD_FILE_FRESH_FILE_H_

#include <cstddef>
#include <cstdint>

#include "files/file_at_offsets.h"

namespace mkromcalls {

/// What the check found.
enum class Freshness {
  kFresh,       ///< exactly the tool's own, as it writes it
  kNotFresh,    ///< anything else, to be read line by line
  kReadFailed,  ///< a read failed: nothing can be told
};

/// How the check divides its work.
struct FreshCheckPieces {
  unsigned most_threads = 8;             ///< at most this many side by side
  std::uint64_t least_share = 8u << 20;  ///< bytes a thread has at least
  std::size_t buffer = 64u << 10;        ///< bytes each thread reads at once
};

/// Checks `bytes`, from several threads where it is large. Never kFresh for
/// a file the line-by-line reader would find a person's text in, nor for
/// one it would not take for the tool's. May throw std::bad_alloc, in the
/// calling thread only.
Freshness check_fresh(const BytesAtOffsets& bytes,
                      const FreshCheckPieces& pieces = {});

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_FRESH_FILE_H_

#include "old_file/notes_arena.h"

#include <algorithm>
#include <utility>

namespace mkromcalls {

NotesArena::NotesArena() = default;
NotesArena::~NotesArena() = default;

void NotesArena::reuse_chunks_before(BlockPlace block) {
  // Blocks are read in order, so the chunks left behind hold later and
  // later blocks: the first that holds one not yet written ends the search.
  while (!left_.empty()) {
    const std::size_t at = left_.front();
    if (!chunks_[at].pinned) {
      if (chunks_[at].last_block >= block) return;
      free_.push_back(at);
    }
    left_.pop_front();
  }
}

void NotesArena::grow(std::size_t more) {
  const std::size_t open = used_ - piece_start_;
  const std::size_t needed = open + more;
  std::size_t next = chunks_.size();
  for (std::size_t at = 0; at < free_.size(); ++at) {
    if (chunks_[free_[at]].capacity >= needed) {
      next = free_[at];
      free_.erase(free_.begin() + static_cast<std::ptrdiff_t>(at));
      break;
    }
  }
  if (next == chunks_.size()) {
    Chunk chunk;
    chunk.capacity = std::max(kChunkSize, 2 * needed);
    chunk.bytes.reset(new char[chunk.capacity]);
    chunks_.push_back(std::move(chunk));
  }
  Chunk& chunk = chunks_[next];
  chunk.pinned = false;
  chunk.last_block = 0;
  if (open > 0) std::memcpy(chunk.bytes.get(), chunk_ + piece_start_, open);
  if (current_ < chunks_.size()) left_.push_back(current_);
  current_ = next;
  chunk_ = chunk.bytes.get();
  capacity_ = chunk.capacity;
  piece_start_ = 0;
  used_ = open;
}

}  // namespace mkromcalls

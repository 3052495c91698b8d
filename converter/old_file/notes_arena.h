// The memory that holds what an older include file carries over: pieces of
// CR LF lines and copies of bytes, in chunks that never move, and the rule
// by which a chunk is used again once what it held has been written.
#ifndef MKROMCALLS_OLD_FILE_NOTES_ARENA_H_
#define MKROMCALLS_OLD_FILE_NOTES_ARENA_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

namespace mkromcalls {

/// The place of an entry block among the blocks of an older file, from 0.
/// 32 bits keep the records of a file's blocks small.
using BlockPlace = std::uint32_t;

/// Text that stays where it is put: pieces of CR LF lines built one line at
/// a time, and copies of bytes, in chunks of memory that never move. One
/// piece is open at a time; what is closed or kept stays, and its views
/// stay valid, as long as the arena, with one exception:
///
/// What only the notes and name of blocks are made of (closed with
/// `close_for_block`, kept with `keep_for_block`) may go once every block
/// up to the last of them has been written: `reuse_chunks_before` then
/// makes a chunk that holds nothing else over to new pieces, so that a
/// file whose entries take its blocks in order is read with a few chunks,
/// not all its notes. Anything closed with `close` or kept with `keep` pins
/// its chunk for good. Blocks are given in the order they are read.
class NotesArena {
 public:
  /// The size of a chunk, unless a piece needs more: one page.
  static constexpr std::size_t kChunkSize = std::size_t{4} * 1024;

  NotesArena();
  NotesArena(const NotesArena&) = delete;
  NotesArena& operator=(const NotesArena&) = delete;
  ~NotesArena();

  /// Opens a new piece where the last one ended.
  void open() { piece_start_ = used_; }

  /// Appends `line` and a CR LF to the open piece.
  void append_line(std::string_view line) {
    const std::size_t size = line.size() + kLineEnd.size();
    if (used_ + size > capacity_) grow(size);
    copy_at_end(line);
    copy_at_end(kLineEnd);
  }

  /// Appends `mark`, `line` and a CR LF to the open piece.
  void append_marked_line(std::string_view mark, std::string_view line) {
    const std::size_t size = mark.size() + line.size() + kLineEnd.size();
    if (used_ + size > capacity_) grow(size);
    copy_at_end(mark);
    copy_at_end(line);
    copy_at_end(kLineEnd);
  }

  /// Appends lines that already end in CR LF to the open piece.
  void append_text(std::string_view text) {
    if (used_ + text.size() > capacity_) grow(text.size());
    copy_at_end(text);
  }

  /// How much the open piece holds, for `cut_back`.
  std::size_t open_size() const { return used_ - piece_start_; }
  /// Cuts the open piece back to its first `size` bytes.
  void cut_back(std::size_t size) { used_ = piece_start_ + size; }
  /// The bytes of the open piece so far; valid until the next append.
  std::string_view open_piece() const {
    return {chunk_ + piece_start_, used_ - piece_start_};
  }

  /// Closes the open piece, which stays, and pins its chunk.
  std::string_view close() {
    pin_chunk();
    return close_piece();
  }

  /// Closes the open piece as the notes of the block at `block`.
  std::string_view close_for_block(BlockPlace block) {
    note_block(block);
    return close_piece();
  }

  /// Gives back the room of `piece`, the piece closed last, while nothing
  /// has been closed or kept after it and no piece is open.
  void release(std::string_view piece) {
    used_ = static_cast<std::size_t>(piece.data() - chunk_);
    piece_start_ = used_;
  }

  /// A copy of `bytes` that stays, and pins its chunk; only while the open
  /// piece is empty.
  std::string_view keep(std::string_view bytes) {
    const std::string_view copy = copy_in(bytes);
    pin_chunk();
    return copy;
  }

  /// The same, as part of the notes or name of the block at `block`.
  std::string_view keep_for_block(std::string_view bytes, BlockPlace block) {
    const std::string_view copy = copy_in(bytes);
    note_block(block);
    return copy;
  }

  /// Makes over to new pieces every chunk, but the one in use, that holds
  /// only the notes and names of blocks before `block`: every block before
  /// `block` has been written, and none will be asked for again.
  void reuse_chunks_before(BlockPlace block);

  /// How many chunks have been made so far: the memory it holds.
  std::size_t chunks_made() const { return chunks_.size(); }

 private:
  static constexpr std::string_view kLineEnd = "\r\n";

  struct Chunk {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;
    bool pinned = false;        // holds something that stays
    BlockPlace last_block = 0;  // the last block whose notes or name it holds
  };

  void copy_at_end(std::string_view bytes) {
    std::memcpy(chunk_ + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  std::string_view close_piece() {
    const std::string_view piece = open_piece();
    piece_start_ = used_;
    return piece;
  }
  std::string_view copy_in(std::string_view bytes) {
    if (used_ + bytes.size() > capacity_) grow(bytes.size());
    copy_at_end(bytes);
    piece_start_ = used_;
    return {chunk_ + used_ - bytes.size(), bytes.size()};
  }
  void pin_chunk() {
    if (current_ < chunks_.size()) chunks_[current_].pinned = true;
  }
  void note_block(BlockPlace block) {
    if (current_ < chunks_.size() && chunks_[current_].last_block < block) {
      chunks_[current_].last_block = block;
    }
  }
  // Moves on to another chunk, big enough for the open piece and `more`
  // bytes: one made over if there is one, else a new one. The open piece
  // moves with it.
  void grow(std::size_t more);

  std::vector<Chunk> chunks_;
  std::vector<std::size_t> free_;  // places in chunks_ made over
  std::deque<std::size_t> left_;   // those left behind, oldest first
  std::size_t current_ = static_cast<std::size_t>(-1);
  char* chunk_ = nullptr;  // the chunk in use
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  std::size_t piece_start_ = 0;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_NOTES_ARENA_H_

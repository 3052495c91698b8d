#include "old_file/notes_arena.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace mkromcalls {
namespace {

constexpr std::size_t kChunk = NotesArena::kChunkSize;

// `size` bytes (a multiple of 100) of lines of 100 bytes, CR LF included,
// all of them `letter`.
std::string lines_of(std::size_t size, char letter) {
  std::string lines;
  for (std::size_t line = 0; line < size / 100; ++line) {
    lines += std::string(98, letter) + "\r\n";
  }
  return lines;
}

// Closes `size` bytes of lines, put a line at a time as the reader puts
// them, as the notes of `block`.
std::string_view notes(NotesArena& arena, std::size_t size, char letter,
                       BlockPlace block) {
  arena.open();
  for (std::size_t line = 0; line < size / 100; ++line) {
    arena.append_line(std::string(98, letter));
  }
  return arena.close_for_block(block);
}

// True when `piece` lies in the chunk that `first`, a piece at the start of
// its chunk, opened.
bool in_chunk_of(std::string_view piece, std::string_view first) {
  return piece.data() >= first.data() && piece.data() < first.data() + kChunk;
}

TEST(NotesArena, WhatIsPutStaysWhereItIsPut) {
  NotesArena arena;
  arena.open();
  arena.append_line("; a line");
  arena.append_marked_line(";", "doorsos::X equ 1");
  arena.append_text("; more\r\n");
  const std::string_view first = arena.close();
  const std::string_view kept = arena.keep("a comment");
  // Longer than a chunk: it gets one of its own.
  const std::string_view long_notes = notes(arena, 3 * kChunk, 'l', 0);
  const std::string_view name = arena.keep_for_block("NAME", 0);
  EXPECT_EQ(first, "; a line\r\n;doorsos::X equ 1\r\n; more\r\n");
  EXPECT_EQ(kept, "a comment");
  EXPECT_EQ(long_notes, lines_of(3 * kChunk, 'l'));
  EXPECT_EQ(name, "NAME");
}

TEST(NotesArena, AnOpenPieceMovesWholeToTheNextChunk) {
  NotesArena arena;
  arena.keep(std::string(2000, 'k'));
  arena.keep(std::string(1500, 'k'));
  arena.open();
  arena.append_text(lines_of(800, 'a'));
  arena.append_text(lines_of(300, 'b'));
  EXPECT_EQ(arena.open_piece(), lines_of(800, 'a') + lines_of(300, 'b'));
  EXPECT_EQ(arena.chunks_made(), 2u);
  arena.cut_back(800);
  EXPECT_EQ(arena.close(), lines_of(800, 'a'));
}

TEST(NotesArena, AChunkOfBlocksAllWrittenIsUsedAgain) {
  NotesArena arena;
  const std::string_view zero = notes(arena, 3000, '0', 0);
  const std::string_view one = notes(arena, 3000, '1', 1);
  ASSERT_FALSE(in_chunk_of(one, zero));
  arena.reuse_chunks_before(1);
  const std::string_view two = notes(arena, 3000, '2', 2);
  EXPECT_EQ(two.data(), zero.data());
  EXPECT_EQ(arena.chunks_made(), 2u);
  EXPECT_EQ(one, lines_of(3000, '1'));
  EXPECT_EQ(two, lines_of(3000, '2'));
}

TEST(NotesArena, AChunkHoldingTheBlockAboutToBeTakenStays) {
  NotesArena arena;
  const std::string_view five = notes(arena, 3000, '5', 5);
  notes(arena, 3000, '6', 6);
  // Block 5 is the next to be written: its chunk must stay.
  arena.reuse_chunks_before(5);
  notes(arena, 3000, '7', 7);
  EXPECT_EQ(arena.chunks_made(), 3u);
  EXPECT_EQ(five, lines_of(3000, '5'));
}

TEST(NotesArena, ANameKeptApartKeepsItsBlocksChunksUntilTheBlockIsWritten) {
  // The notes fill one chunk and the name spills into the next; the next
  // block needs a chunk as large as the first.
  NotesArena arena;
  const std::string_view zero = notes(arena, 4000, '0', 0);
  const std::string name(200, 'N');
  const std::string_view zero_name = arena.keep_for_block(name, 0);
  ASSERT_FALSE(in_chunk_of(zero_name, zero));
  arena.reuse_chunks_before(0);
  const std::string_view one = notes(arena, 4000, '1', 1);
  EXPECT_EQ(zero, lines_of(4000, '0'));
  EXPECT_EQ(zero_name, name);
  EXPECT_EQ(arena.chunks_made(), 3u);
  // Once block 0 is written, its chunks serve again.
  arena.reuse_chunks_before(1);
  const std::string_view two = notes(arena, 4000, '2', 2);
  EXPECT_TRUE(in_chunk_of(two, zero));
  EXPECT_EQ(one, lines_of(4000, '1'));
  EXPECT_EQ(arena.chunks_made(), 3u);
}

TEST(NotesArena, AChunkThatHoldsAnythingElseIsNeverUsedAgain) {
  const struct {
    const char* what;
    std::string_view (*put)(NotesArena&);
  } rows[] = {
      {"a closed piece",
       [](NotesArena& arena) {
         arena.open();
         arena.append_line("; text between blocks");
         return arena.close();
       }},
      {"a kept copy",
       [](NotesArena& arena) {
         return arena.keep("; a comment on an equate");
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    NotesArena arena;
    const std::string_view zero = notes(arena, 2500, '0', 0);
    const std::string_view other = row.put(arena);
    const std::string other_bytes(other);
    notes(arena, 3000, '1', 1);
    arena.reuse_chunks_before(100);
    notes(arena, 3000, '2', 2);
    EXPECT_EQ(arena.chunks_made(), 3u);
    EXPECT_EQ(other, other_bytes);
    EXPECT_EQ(zero, lines_of(2500, '0'));
  }
}

TEST(NotesArena, TheChunkInUseIsNeverUsedAgain) {
  NotesArena arena;
  const std::string_view zero = notes(arena, 1000, '0', 0);
  arena.reuse_chunks_before(100);
  // Too large for the rest of the chunk in use: the next one must be new.
  const std::string_view one = notes(arena, 3500, '1', 1);
  EXPECT_FALSE(in_chunk_of(one, zero));
  EXPECT_EQ(zero, lines_of(1000, '0'));
  EXPECT_EQ(arena.chunks_made(), 2u);
}

TEST(NotesArena, AChunkTooSmallIsNotTaken) {
  NotesArena arena;
  const std::string_view zero = notes(arena, 3000, '0', 0);
  notes(arena, 3000, '1', 1);
  arena.reuse_chunks_before(1);
  // Larger than the free chunk: a new one. Then one that fits takes it.
  const std::string big(kChunk + 1000, 'b');
  const std::string_view two = arena.keep_for_block(big, 2);
  EXPECT_FALSE(in_chunk_of(two, zero));
  EXPECT_EQ(arena.chunks_made(), 3u);
  arena.keep_for_block(std::string(4000, 'c'), 3);
  const std::string_view four = arena.keep_for_block(std::string(3000, 'd'), 4);
  EXPECT_EQ(four.data(), zero.data());
  EXPECT_EQ(arena.chunks_made(), 3u);
  EXPECT_EQ(two, big);
}

TEST(NotesArena, ReleasedRoomIsUsedForTheNextPiece) {
  // A fresh template holds nothing to keep.
  NotesArena arena;
  const std::string_view fresh = notes(arena, 100, 'f', 0);
  arena.release(fresh);
  const std::string_view next = notes(arena, 100, 'n', 1);
  EXPECT_EQ(next.data(), fresh.data());
}

}  // namespace
}  // namespace mkromcalls

// Sorting the lines of an older include file into its parts: the lines a
// person added to its header, its entry blocks with their notes and the
// comments on their equates, the text between blocks, and the section of
// kept notes at its end. Lines are read as the file's assembler reads them
// (see include_lines.h). Most blocks stand as the tool wrote them; those
// are taken whole, in fewer steps, by a fast path beside the line-by-line
// reader that gives the same parts.
#ifndef MKROMCALLS_OLD_FILE_READER_H_
#define MKROMCALLS_OLD_FILE_READER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>

#include "include_writer.h"
#include "notes_arena.h"
#include "scanner.h"

namespace mkromcalls {

/// What an older include file is made of, as far as it has been read. Its
/// views see the bytes of the arena it was read with. Nothing of the
/// tool's own lines is kept, only what a person may have written.
struct OldFileParts {
  /// A place in `comments`, `texts` or `kept`; 32 bits, like a BlockPlace.
  using Index = std::uint32_t;
  /// No place, or the end of a chain.
  static constexpr Index kNone = static_cast<Index>(-1);

  /// One entry block. Most have neither comments nor text after them:
  /// those live apart, so that a block's record stays small.
  struct Block {
    std::string_view name;
    std::string_view notes;           ///< CR LF lines; empty when fresh
    BlockPlace next_of_name = kNone;  ///< the next block of the same name
    Index comments = kNone;           ///< in `comments`
    Index text_after = kNone;         ///< in `texts`
    /// The call number its equates gave, when `call_known`.
    std::uint32_t call_number = 0;
    bool call_known = false;
    bool has_notes = false;  ///< the notes differ from the fresh template
    /// Its text followed its equates with no empty line between.
    bool text_right_after = false;
    bool taken = false;  ///< an entry has taken its place
  };
  /// One set of notes in the kept section.
  struct KeptSet {
    std::string_view name;
    std::string_view notes;  ///< CR LF lines, without their marks
    bool taken = false;
    Index next_of_name = kNone;  ///< the next set of the same name
  };

  /// The block at `place`, one not yet let go.
  Block& block_at(BlockPlace place) { return blocks[place - first_block]; }
  /// How many blocks have been read, those let go included. Counted apart:
  /// the reader asks after every line, and a deque works its size out from
  /// its nodes each time.
  BlockPlace block_count() const { return blocks_read; }
  /// Adds the block read next.
  void add_block(const Block& block) {
    blocks.push_back(block);
    ++blocks_read;
  }
  /// Lets go of the records of the blocks before `place`.
  void let_go_before(BlockPlace place) {
    while (!blocks.empty() && first_block < place) {
      blocks.pop_front();
      ++first_block;
    }
  }

  /// The jump-table size the header's size equate gives, if it does.
  std::optional<std::int32_t> jump_table_size;
  /// The comment and empty lines a person put before the header: they
  /// stay before it.
  TextPieces text_before_header;
  /// The lines a person added to the header, then the text between it and
  /// the first block.
  TextPieces text_before_blocks;
  /// That text is only the text that followed the size equate with no
  /// empty line between.
  bool text_before_blocks_right_after = false;
  /// The blocks read and not let go, from the one at `first_block`. A
  /// deque: what is read never moves, and growing copies nothing.
  std::deque<Block> blocks;
  BlockPlace first_block = 0;
  BlockPlace blocks_read = 0;
  std::deque<EquateComments> comments;  ///< of the blocks that have any
  std::deque<TextPieces> texts;
  /// What followed the last block: it closes the file.
  TextPieces text_at_end;
  /// It followed the last block's equates with no empty line between.
  bool text_at_end_right_after = false;
  /// Lines a person added to the kept section before its first set.
  TextPieces kept_section_text;
  std::deque<KeptSet> kept;
};

/// Reads an older include file from a byte source into its parts, a block
/// of bytes at a time and only as far as asked, so that a file whose blocks
/// are asked for in order is held a few blocks at a time.
class OldFileReader {
 public:
  /// Reads from `source`, which must last as long, into `parts`, whose
  /// views will see the bytes of `arena`. Reads nothing yet.
  OldFileReader(ByteSource& source, OldFileParts& parts, NotesArena& arena);
  OldFileReader(const OldFileReader&) = delete;
  OldFileReader& operator=(const OldFileReader&) = delete;
  ~OldFileReader();

  /// Reads until `count` blocks have been read (the header and the text
  /// after the last of them with them), the bytes end, or the file is
  /// found not to be the tool's. May throw std::bad_alloc.
  void read_blocks(BlockPlace count);
  /// Reads what is left of the file.
  void read_to_end() { read_blocks(OldFileParts::kNone); }

  /// True once every byte has been read and sorted.
  bool ended() const { return sorting_ == nullptr; }
  /// True once the file is known not to be one the tool wrote: its header
  /// is not the tool's (comment and empty lines may stand before it).
  /// Nothing more is read then.
  bool foreign() const { return foreign_; }
  /// True when the bytes ended at a failed read.
  bool read_failed() const { return read_failed_; }

 private:
  class LineSorter;
  struct Sorting;

  ByteSource& source_;
  std::unique_ptr<Sorting> sorting_;  // until every byte is read
  bool foreign_ = false;
  bool read_failed_ = false;
};

/// An entry block exactly as the tool writes it, found whole in bytes at
/// hand: its separators and equates untouched, CR LF lines, and between
/// its separators only empty lines and comment lines that are no separator
/// lines. The line-by-line reader would read it the same way: notes kept
/// but for the fresh template, no comments on its equates, no text.
struct WholeBlock {
  std::string_view name;          ///< as its first equate gives it
  std::string_view notes;         ///< the CR LF lines between its separators
  std::uint32_t call_number = 0;  ///< as its equates give it
  bool has_notes = false;         ///< the notes differ from the fresh template
  const char* end = nullptr;      ///< where the line after the block starts
};

/// True when the block that starts at `at`, the start of a line, stands
/// whole before `end` in the tool's own shape; it is then in `block`.
bool whole_block_at(const char* at, const char* end, WholeBlock& block);

/// The same for the shape most blocks of a file have: the fresh block of
/// its entry, byte for byte as the tool writes it, notes to fill in and
/// all. It is taken with a few comparisons of whole runs of bytes; every
/// block it takes, `whole_block_at` takes the same way.
bool fresh_block_at(const char* at, const char* end, WholeBlock& block);

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_READER_H_

// What an older include file is made of, as its reader sorts it: the lines
// a person added around the header's lines, the entry blocks with their
// notes and what a person added around their separators and equates, the
// text between blocks, and the section of kept notes at its end. Nothing
// of the tool's own lines is kept, only what a person may have written.
#ifndef MKROMCALLS_OLD_FILE_OLD_FILE_PARTS_H_
#define MKROMCALLS_OLD_FILE_OLD_FILE_PARTS_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/include_writer.h"
#include "old_file/notes_arena.h"

namespace mkromcalls {

/// The parts of an older include file, as far as it has been read. Its
/// views see the bytes of the arena it was read with.
struct OldFileParts {
  /// A place in `additions`, `texts` or `kept`; 32 bits, like a BlockPlace.
  using Index = std::uint32_t;
  /// No place, or the end of a chain.
  static constexpr Index kNone = static_cast<Index>(-1);

  /// One entry block. Most have nothing added around their lines and no
  /// text after them: those live apart, so that a block's record stays
  /// small.
  struct Block {
    std::string_view name;
    /// The CR LF lines between its separators as they stood, where
    /// `notes_kept`: where they were not the fresh template byte for byte.
    std::string_view notes;
    BlockPlace next_of_name = kNone;  ///< the next block of the same name
    Index additions = kNone;          ///< in `additions`
    Index text_after = kNone;         ///< in `texts`
    /// The call number its equates gave, when `call_known`.
    std::uint32_t call_number = 0;
    bool call_known = false;
    /// The notes differ from the fresh template in more than white space:
    /// notes a person wrote.
    bool has_notes = false;
    bool notes_kept = false;
    /// Its text followed its equates with no empty line between.
    bool text_right_after = false;
    /// Its separators, its three equates and its empty line stood as the
    /// tool writes them for its name and call number, but for what a
    /// person added after them.
    bool as_written = false;
    bool taken = false;  ///< an entry has taken its place
    /// Its notes, and what a person added in and around its own lines,
    /// went to an entry of another name (a rename).
    bool notes_given = false;
  };

  /// One set of notes in the kept section.
  struct KeptSet {
    std::string_view name;
    /// The call number its entry stood at, where its name line tells it.
    std::optional<std::uint32_t> call_number;
    /// Its CR LF lines as they stood, each a kept note line behind its mark
    /// or a line a person added there.
    std::string_view lines;
    bool taken = false;
    Index next_of_name = kNone;  ///< the next set of the same name
  };

  /// A line of a person's that is no comment and names an entry under one
  /// of the three prefixes: where the entry has gone, the file no longer
  /// assembles until the line is changed.
  struct NameUse {
    std::string line;
    std::vector<std::string> names;  ///< after the prefixes, in order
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
  /// True when a comment was added to one of `block`'s own lines.
  bool has_comments(const Block& block) const {
    if (block.additions == kNone) return false;
    const BlockAdditions& added = additions[block.additions];
    return !added.opening.empty() || !added.closing.empty() ||
           std::any_of(added.equates.begin(), added.equates.end(),
                       [](std::string_view text) { return !text.empty(); });
  }
  /// True when a block whose entry has gone leaves notes in the kept
  /// section: notes, or comments on its lines, not given to another name.
  bool leaves_notes(const Block& block) const {
    return !block.notes_given && (block.has_notes || has_comments(block));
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
  /// What a person added after and around the header's lines.
  HeaderAdditions header;
  /// The text between the size equate and the first block.
  TextPieces text_before_blocks;
  /// That text is only the text that followed the size equate with no
  /// empty line between.
  bool text_before_blocks_right_after = false;
  /// The blocks read and not let go, from the one at `first_block`. A
  /// deque: what is read never moves, and growing copies nothing.
  std::deque<Block> blocks;
  BlockPlace first_block = 0;
  BlockPlace blocks_read = 0;
  std::deque<BlockAdditions> additions;  ///< of the blocks that have any
  std::deque<TextPieces> texts;
  /// What followed the last block: it closes the file.
  TextPieces text_at_end;
  /// It followed the last block's equates with no empty line between.
  bool text_at_end_right_after = false;
  /// What a person added to the kept section's heading.
  KeptHeadingAdditions kept_heading;
  /// Lines a person added to the kept section before its first set.
  TextPieces kept_section_text;
  std::deque<KeptSet> kept;
  /// The lines of a person's that name entries under the prefixes.
  std::vector<NameUse> name_uses;

  // What is not as the tool writes it, though no entry changed.

  /// A line of the header other than the credit and the size equate is
  /// missing, out of its place or not as the tool writes it.
  bool header_differs = false;
  /// The credit line is another build's.
  bool credit_of_another_build = false;
  /// The size equate is not as the tool writes it for its size.
  bool size_line_differs = false;
  /// A line of a person's defined one of the tool's symbols, and is made
  /// a comment.
  bool lines_retired = false;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_OLD_FILE_PARTS_H_

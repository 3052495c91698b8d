// What people wrote in an older romcalls.h: the notes in its entry blocks,
// the comments on its equates, the lines they added to its header and the
// text between blocks, and the notes kept at its end for entries that had
// left the list. The file is read as its assembler reads it (see
// include_lines.h), so that editors' and people's ways with white space,
// case and comments change nothing. A conversion that keeps notes asks it,
// entry by entry, what each new block carries over; the file is read as far
// as the entries ask, so that while they come in the order of its blocks,
// only the next few blocks are held.
#ifndef MKROMCALLS_OLD_NOTES_H_
#define MKROMCALLS_OLD_NOTES_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "include_writer.h"
#include "scanner.h"

namespace mkromcalls {

/// The notes of an older include file. It keeps only what a person may
/// have written (notes, comments and text, as CR LF lines), never the
/// tool's own lines, so its memory grows with that, never with the new list.
///
/// Nothing it hands back defines one of the tool's symbols: a line of the
/// old file's that does (JUMP_TABLE_SIZE, or a name under one of the three
/// prefixes) outside the equates of a block, where it would stay beside the
/// new definitions, is handed back as a comment, behind kRetiredLine.
class OldNotes {
 public:
  OldNotes(const OldNotes&) = delete;
  OldNotes& operator=(const OldNotes&) = delete;
  ~OldNotes();

  /// Begins to read an include file that the tool wrote from `source`, a
  /// block at a time: lines may end in CR LF, LF or CR, a byte-order mark
  /// may open the file and a DOS end-of-file byte (26) close it. Null when
  /// its header is not the tool's (comment lines and empty lines may stand
  /// before it), unless a read failed first. Any other bytes give blocks,
  /// text between them, or kept
  /// notes. Reads the header and what follows up to the first block; the
  /// rest is read as `take` and the methods for the end of the list ask,
  /// from `source`, which must last until then. A failed read ends the
  /// file there (see `read_failed`). This and every later read may throw
  /// std::bad_alloc.
  static std::unique_ptr<OldNotes> read(ByteSource& source);
  /// The same from bytes in memory, which must last as long.
  static std::unique_ptr<OldNotes> read(std::string_view bytes);

  /// Reads what is left of the file.
  void read_to_end();

  /// True when the file ended at a failed read, as far as it was read.
  bool read_failed() const { return read_failed_; }

  /// The lines a person added to the old header, then the text between it
  /// and the first block, in pieces of CR LF lines.
  const TextPieces& text_before_blocks() const { return text_before_blocks_; }

  /// What the next entry named `name` carries over, in list order.
  struct ForEntry {
    /// The notes to write in place of the lines to fill in, as CR LF
    /// lines, if any, and the comments on the three equates.
    EntryNotes notes;
    /// Text that followed the old block this entry takes the place of
    /// (never the last block's, which stays at the end), or null.
    const TextPieces* text_after = nullptr;
  };
  /// The k-th entry of a name takes the place of the k-th old block of that
  /// name, and its notes and comments when it has any; an entry beyond the
  /// old blocks of its name (one that has come back) gets the next set kept
  /// at the end under its name. The notes it hands back last until the
  /// next `take`, which may let go of those of the blocks taken before.
  ForEntry take(std::string_view name);

  // Each of the four below first reads the file to its end.

  /// Text that followed old blocks no entry took the place of, then the
  /// text after the last block, in the order it stood: it goes after the
  /// last entry block.
  TextPieces text_left_over();

  /// The notes no entry took, to be kept at the end: those already kept
  /// there first, then those of blocks whose entry has gone, in file order,
  /// each with the comments that stood on its equates, as lines of their
  /// own.
  std::vector<KeptNotes> notes_left_over();

  /// Lines a person added to the kept section before its first set.
  const TextPieces& kept_section_text();

  /// True when text a person added outside the blocks holds a separator
  /// line, as what is left of a block with a separator line deleted does,
  /// or the first line of the kept section's heading. Such text may join
  /// the lines around its new place into another block, or open the kept
  /// section early, when the new file is read again; without it, a second
  /// conversion with the same list changes nothing.
  bool text_holds_markers();

  /// How many entries have been given notes so far (notes that differ from
  /// the fresh template in more than white space).
  std::size_t entries_given_notes() const { return entries_given_notes_; }

 private:
  class Arena;
  class Reader;
  struct Reading;

  OldNotes();
  static std::unique_ptr<OldNotes> begin_reading(
      ByteSource& source, std::unique_ptr<MemorySource> owned_source);

  // Places in blocks_ and kept_; 32 bits keep the records small.
  using Place = std::uint32_t;
  static constexpr Place kNone = static_cast<Place>(-1);
  // Most blocks have neither comments nor text after them: those live
  // apart, so that a block's record stays small.
  struct Block {
    std::string_view name;
    std::string_view notes;      // CR LF lines; empty for a fresh template
    Place next_of_name = kNone;  // the next block of the same name
    Place comments = kNone;      // in comments_
    Place text_after = kNone;    // in texts_
    bool has_notes = false;      // the notes differ from the fresh template
    bool taken = false;
  };
  struct KeptSet {
    std::string_view name;
    std::string_view notes;  // CR LF lines, without their marks
    bool taken = false;
    Place next_of_name = kNone;  // the next set of the same name
  };
  // The blocks and kept sets of one name, as chains through next_of_name in
  // file order: the next one an entry of that name takes, and the last.
  struct ByName {
    Place next_block = kNone;
    Place last_block = kNone;
    Place next_kept = kNone;
    Place last_kept = kNone;
  };

  // The ByName of every name: the names in a deque, found through a table
  // of their places with open addressing and linear probing over a
  // power-of-two number of slots, kept at most half full, so that lookups
  // touch little memory and allocate nothing.
  class NameTable {
   public:
    /// The slots of `name`, made empty when it is new.
    ByName& operator[](std::string_view name);
    /// The slots of `name`, or null.
    ByName* find(std::string_view name);

   private:
    struct Entry {
      std::string_view name;
      ByName slots;
    };
    // The slot of the table where `name`, of hash `hash`, is, or the
    // empty one it would take.
    std::size_t slot_of(std::string_view name, std::uint32_t hash) const;
    void grow();

    std::vector<Entry> entries_;
    // Each slot: the name's hash in the high half, its place in entries_
    // plus one in the low half; 0 when empty. The hash spares most string
    // comparisons and every hashing when the table grows.
    std::vector<std::uint64_t> table_;
  };

  void add_block(Block block);
  void add_kept_set(KeptSet set);
  // Chains the blocks not yet passed in order, and the kept sets, by name.
  void index_by_name();

  // The block at `place`, one not yet let go; how many were read.
  Block& block_at(Place place) { return blocks_[place - first_block_]; }
  Place block_count() const {
    return first_block_ + static_cast<Place>(blocks_.size());
  }
  // Reads until `count` blocks have been read, or to the end.
  void read_blocks(Place count);
  // Lets go of the blocks before `place`, taken in order and written.
  void let_go_before(Place place);

  std::unique_ptr<Arena> arena_;      // holds every byte the views below see
  std::unique_ptr<Reading> reading_;  // while the file is not read to its end
  bool foreign_ = false;
  TextPieces text_before_blocks_;
  // Deques: what is read never moves, and growing copies nothing. The
  // blocks taken in order are let go from the front; first_block_ is the
  // place of the first one left.
  std::deque<Block> blocks_;
  Place first_block_ = 0;
  // A block's comments, and its notes with them as lines of their own, for
  // the kept section should its entry have gone.
  struct Commented {
    EquateComments comments;
    std::string_view kept;
  };
  std::deque<Commented> comments_;
  std::deque<TextPieces> texts_;
  TextPieces text_at_end_;  // what followed the last block
  TextPieces kept_section_text_;
  std::deque<KeptSet> kept_;
  // Until an entry asks for another name than the next old block's, the
  // blocks are taken in order and need no index.
  NameTable by_name_;
  Place next_in_order_ = 0;
  bool indexed_ = false;
  std::size_t entries_given_notes_ = 0;
  bool read_failed_ = false;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_NOTES_H_

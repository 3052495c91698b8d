// What a new include file carries over from an older one: the old blocks
// paired with the entries of a new list by name, the text around them, and
// what no entry took. The older file is read (old_file_reader.h) as far as
// the entries ask, so that while they come in the order of its blocks only
// the next few blocks are held. Renames, another file's notes and the
// tally of --stats are steps of their own (see EntryStep) that a run adds.
#ifndef MKROMCALLS_OLD_FILE_OLD_NOTES_H_
#define MKROMCALLS_OLD_FILE_OLD_NOTES_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "files/byte_streams.h"
#include "format/include_writer.h"
#include "old_file/notes_arena.h"
#include "old_file/old_file_parts.h"
#include "old_file/old_file_reader.h"

namespace mkromcalls {

/// What an entry of the new list carries over into its block.
struct ForEntry {
  /// Where the notes came from.
  enum class Origin {
    kOwnBlock,   ///< the old block of its name, or nothing at all
    kKeptSet,    ///< a set kept at the end: the entry has come back
    kRenamed,    ///< the block or kept set of `renamed_from`
    kOtherFile,  ///< the same entry in another file (--notes-from)
  };
  /// The old block the entry takes the place of.
  struct OldBlock {
    std::optional<std::uint32_t> call_number;  ///< as its equates gave it
    /// Its own lines stood as the tool writes them for it.
    bool as_written = false;
  };

  /// The notes to write in place of the lines to fill in, as CR LF lines,
  /// if any, and what a person added in and around the block's own lines.
  EntryNotes notes;
  /// Those notes differ from the fresh template in more than white space.
  bool has_notes = false;
  /// Text that followed the old block this entry takes the place of (never
  /// the last block's, which stays at the end), or null; and whether it
  /// stood right after the block's equates.
  const TextPieces* text_after = nullptr;
  bool text_right_after = false;
  std::optional<OldBlock> old_block;
  Origin origin = Origin::kOwnBlock;
  std::string_view renamed_from;  ///< with kRenamed
  /// The entry has notes of its own here, and others in the other file.
  bool differs_from_other = false;

  /// True when the block holds anything a person wrote: notes, or lines
  /// and comments added in and around its own lines.
  bool holds_anything() const;
  /// The same, or lines of a person's right after its equates.
  bool holds_anything_or_text_right_after() const;
};

/// A step that every entry's ForEntry passes through after the old file's
/// own pairing, in the order the steps were added.
class EntryStep {
 public:
  virtual ~EntryStep() = default;
  virtual void apply(std::string_view name, ForEntry& entry) = 0;
};

/// The notes of an older include file, handed to the entries of a new list.
/// It keeps only what a person may have written (notes, comments and text,
/// as CR LF lines), never the tool's own lines, so its memory grows with
/// that, never with the new list.
///
/// Nothing it hands back defines one of the tool's symbols: a line of the
/// old file's that does (JUMP_TABLE_SIZE, or a name under one of the three
/// prefixes) outside the equates of a block, where it would stay beside the
/// new definitions, is handed back as a comment, behind kRetiredLine.
class OldNotes {
 public:
  using Block = OldFileParts::Block;
  using Index = OldFileParts::Index;

  OldNotes(const OldNotes&) = delete;
  OldNotes& operator=(const OldNotes&) = delete;
  ~OldNotes();

  /// Begins to read an include file that the tool wrote from `source`: its
  /// header and what follows up to the first block. Null when its header is
  /// not the tool's, unless a read failed first. The rest is read as `take`
  /// and the methods for the end of the list ask, from `source`, which must
  /// last until then. A failed read ends the file there (see
  /// `read_failed`). This and every later read may throw std::bad_alloc.
  static std::unique_ptr<OldNotes> read(ByteSource& source);
  /// The same from bytes in memory, which must last as long.
  static std::unique_ptr<OldNotes> read(std::string_view bytes);
  /// The notes of no file at all, or of an empty one: nothing to carry
  /// over, and every entry new.
  static std::unique_ptr<OldNotes> none();

  /// Reads what is left of the file.
  void read_to_end();

  /// True when the file ended at a failed read, as far as it was read.
  bool read_failed() const { return reader_ && reader_->read_failed(); }

  /// The jump-table size the old header gave, if it gave one.
  std::optional<std::int32_t> jump_table_size() const {
    return parts_.jump_table_size;
  }

  /// The comment and empty lines a person put before the old header, in
  /// pieces of CR LF lines: they go before the new one.
  const TextPieces& text_before_header() const {
    return parts_.text_before_header;
  }

  /// What a person added in and after the old header's lines.
  const HeaderAdditions& header_additions() const { return parts_.header; }

  /// The text between the old header and the first block, in pieces of
  /// CR LF lines.
  const TextPieces& text_before_blocks() const {
    return parts_.text_before_blocks;
  }
  /// True when that text stood right after the size equate, with no empty
  /// line between.
  bool text_before_blocks_right_after() const {
    return parts_.text_before_blocks_right_after;
  }

  /// From the next `take` on, every entry's ForEntry passes through
  /// `step` too, after those added before; it must last as long as this.
  void add_step(EntryStep& step) { steps_.push_back(&step); }

  /// The k-th entry of a name takes the place of the k-th old block of that
  /// name, and its notes and comments when it has any; an entry beyond the
  /// old blocks of its name (one that has come back) gets the next set kept
  /// at the end under its name. Then the steps. The notes it hands back
  /// last until the next `take`, which may let go of those of the blocks
  /// taken before.
  ForEntry take(std::string_view name);

  // Each of the methods below first reads the file to its end.

  /// Text that followed old blocks no entry took the place of, then the
  /// text after the last block, in the order it stood: it goes after the
  /// last entry block. `right_after` tells whether its first piece stood
  /// right after its block's equates.
  TextPieces text_left_over(bool& right_after);

  /// An old block that no entry took the place of.
  struct BlockLeft {
    std::string_view name;
    std::optional<std::uint32_t> call_number;  ///< as its equates gave it
    bool notes_kept = false;  ///< its notes go to the kept section
  };
  /// The old blocks no entry took, in file order.
  std::vector<BlockLeft> blocks_left_over();

  /// The lines of a person's that use, under one of the prefixes, the name
  /// of an entry that has gone (an old block that no entry took, or notes
  /// kept at the end that none took back), with the names they use so.
  std::vector<OldFileParts::NameUse> uses_of_gone_names();

  /// What was not as the tool writes it in the old file, apart from the
  /// entries' blocks (see OldFileParts).
  struct Differences {
    bool header = false;
    bool credit_of_another_build = false;
    bool size_line = false;
    bool lines_retired = false;
    bool other_line_ends = false;  ///< a line ended in LF or CR alone
  };
  Differences differences() const {
    return {parts_.header_differs, parts_.credit_of_another_build,
            parts_.size_line_differs, parts_.lines_retired,
            reader_ && reader_->other_line_ends()};
  }

  /// True when text a person added outside the blocks holds a separator
  /// line, as what is left of a block with a separator line deleted does,
  /// or the first line of the kept section's heading. Such text may join
  /// the lines around its new place into another block, or open the kept
  /// section early, when the new file is read again; without it, a second
  /// conversion with the same list changes nothing.
  bool text_holds_markers();

  /// True when an old block not yet passed in order, with notes or
  /// comments on its lines, gave `call_number`: known once the file is
  /// indexed, as it is by the time an entry finds no block of its own.
  bool noted_block_at(std::uint32_t call_number) const {
    return std::binary_search(noted_calls_.begin(), noted_calls_.end(),
                              call_number);
  }

  // For the parts that compose these notes (renames, the kept section,
  // the lookup of --show), which see the file whole.

  /// The parts read so far, whole after `read_to_end`.
  OldFileParts& parts() { return parts_; }
  const OldFileParts& parts() const { return parts_; }
  /// The memory the parts' bytes live in, for what is made of them.
  NotesArena& arena() { return arena_; }
  /// Reads the whole file and indexes what no entry has passed yet by
  /// name, so that the two below find it.
  void index_whole_file();
  /// Calls `visit` with the place of each block of `name` that no entry
  /// has taken, in file order, until it returns true.
  template <typename Visit>
  void for_each_block_of(std::string_view name, Visit visit);
  /// Calls `visit` with the place of each kept set of `name` that no entry
  /// has taken, in file order, until it returns true.
  template <typename Visit>
  void for_each_kept_set_of(std::string_view name, Visit visit);

 private:
  // The blocks and kept sets of one name, as chains through next_of_name in
  // file order: the next one an entry of that name takes, and the last.
  struct ByName {
    BlockPlace next_block = OldFileParts::kNone;
    BlockPlace last_block = OldFileParts::kNone;
    Index next_kept = OldFileParts::kNone;
    Index last_kept = OldFileParts::kNone;
  };

  // The ByName of every name: the names in a vector, found through a table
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

  // Reads from `source`, or nothing where it is null.
  OldNotes(ByteSource* source, std::unique_ptr<MemorySource> owned_source);
  static std::unique_ptr<OldNotes> begin_reading(
      ByteSource& source, std::unique_ptr<MemorySource> owned_source);

  // Chains the blocks not yet passed in order, and the kept sets, by name.
  void index_by_name();
  // What the old file itself gives the entry `name`.
  ForEntry take_own(std::string_view name);

  // Declared first: the parts see the arena's bytes, and the reader both.
  NotesArena arena_;
  OldFileParts parts_;
  std::unique_ptr<MemorySource> owned_source_;  // for bytes in memory
  std::unique_ptr<OldFileReader> reader_;       // null for no file at all
  // Until an entry asks for another name than the next old block's, the
  // blocks are taken in order and need no index.
  NameTable by_name_;
  BlockPlace next_in_order_ = 0;
  bool indexed_ = false;
  // The call numbers of the blocks with notes that index_by_name indexed,
  // sorted.
  std::vector<std::uint32_t> noted_calls_;
  std::vector<EntryStep*> steps_;
};

template <typename Visit>
void OldNotes::for_each_block_of(std::string_view name, Visit visit) {
  const ByName* const slots = by_name_.find(name);
  if (slots == nullptr) return;
  for (BlockPlace at = slots->next_block; at != OldFileParts::kNone;
       at = parts_.block_at(at).next_of_name) {
    if (visit(at)) return;
  }
}

template <typename Visit>
void OldNotes::for_each_kept_set_of(std::string_view name, Visit visit) {
  const ByName* const slots = by_name_.find(name);
  if (slots == nullptr) return;
  for (Index at = slots->next_kept; at != OldFileParts::kNone;
       at = parts_.kept[at].next_of_name) {
    if (visit(at)) return;
  }
}

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_OLD_NOTES_H_

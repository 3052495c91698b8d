// What a new include file carries over from an older one: the notes of its
// entry blocks, given to the entries of a new list by name, the text around
// them, and what no entry took. The older file is read (old_file_reader.h)
// as far as the entries ask, so that while they come in the order of its
// blocks only the next few blocks are held.
#ifndef MKROMCALLS_OLD_FILE_OLD_NOTES_H_
#define MKROMCALLS_OLD_FILE_OLD_NOTES_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/include_writer.h"
#include "format/scanner.h"
#include "old_file/notes_arena.h"
#include "old_file/old_file_reader.h"

namespace mkromcalls {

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

  /// What the next entry named `name` carries over, in list order.
  struct ForEntry {
    /// The notes to write in place of the lines to fill in, as CR LF
    /// lines, if any, and what a person added in and around the block's
    /// own lines.
    EntryNotes notes;
    /// Those notes differ from the fresh template in more than white space.
    bool has_notes = false;
    /// Text that followed the old block this entry takes the place of
    /// (never the last block's, which stays at the end), or null.
    const TextPieces* text_after = nullptr;
    /// That text stood right after the old block's equates.
    bool text_right_after = false;
    /// The entry takes the place of an old block of its name; that block's
    /// call number, when its equates gave one.
    bool had_block = false;
    /// The entry, which had no block, takes back notes from the kept
    /// section.
    bool notes_came_back = false;
    std::optional<std::uint32_t> old_call_number;
    /// The old block's own lines stood as the tool writes them for it.
    bool block_as_written = false;
    /// The notes are those of this old name (see `carry_renamed`), or
    /// empty.
    std::string_view renamed_from;
    /// The notes came from the other file (see `fill_from`).
    bool notes_from_other = false;
    /// The entry had notes or comments here and others in the other file,
    /// which it did not take.
    bool differs_from_other = false;
  };
  /// The k-th entry of a name takes the place of the k-th old block of that
  /// name, and its notes and comments when it has any; an entry beyond the
  /// old blocks of its name (one that has come back) gets the next set kept
  /// at the end under its name. The notes it hands back last until the
  /// next `take`, which may let go of those of the blocks taken before.
  ForEntry take(std::string_view name);

  /// An entry's new name, and the old one whose notes it takes.
  struct Rename {
    std::string_view old_name;
    std::string_view new_name;
  };
  /// Gives the entry of each `new_name` the notes of `old_name`'s first
  /// block that has notes or comments on its lines (with the lines of a
  /// person's among them), or else of the first set kept at the end under
  /// that name, with its "; Function : " line made to name
  /// the new name; those notes are then not kept at the end. The entry
  /// keeps its own place. Reads the whole file; call before the first
  /// `take`. The names must last as long as this.
  void carry_renamed(std::span<const Rename> renames);

  /// Why a rename was not made.
  enum class RenameProblem {
    kOldHasNoNotes,  ///< no block nor kept set of the old name has notes
    kNewNotInList,   ///< no entry took the new name
    kNewHasNotes,    ///< the new name's entry has notes of its own
    kOldInList,      ///< an entry took the old name too
  };
  struct RenameRefusal {
    Rename rename;
    RenameProblem problem;
  };
  /// After the last `take`: the first of the renames that could not be
  /// made, or nothing.
  std::optional<RenameRefusal> rename_refused() const;

  /// From the next `take` on, an entry that has nothing here (neither
  /// notes, nor comments on its lines, nor lines of a person's among them
  /// or right after them) takes what the same entry has in `other`,
  /// another include file's notes, which must last as long as this: its
  /// notes, its comments and those lines.
  void fill_from(OldNotes& other);

  /// What an entry's block in the file says, for --show.
  struct Found {
    EntryNotes notes;
    std::optional<std::uint32_t> call_number;
    /// Where the name has no block: the lines of its first set kept at the
    /// end, as an entry that comes back takes them, or empty when it has
    /// none either.
    std::string_view kept_lines;
    bool in_block = false;
  };
  /// The first block of `name`, or its first kept set. Reads the whole
  /// file; call it instead of `take`.
  Found find(std::string_view name);
  /// The names of the blocks and kept sets, in file order, each once.
  /// Reads the whole file.
  std::vector<std::string_view> names();

  /// How the entries taken so far stand, for --stats.
  struct Tally {
    std::size_t entries = 0;
    /// Entries with notes, or comments on their lines, or lines of a
    /// person's among them.
    std::size_t with_notes = 0;
    /// The first kShownWithout of the others, by name.
    std::vector<std::string> first_without;
  };
  static constexpr std::size_t kShownWithout = 10;
  const Tally& tally() const { return tally_; }

  // Each of the four below first reads the file to its end.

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

  /// The notes no entry took, to be kept at the end: those already kept
  /// there first, as they stand, then those of blocks whose entry has gone,
  /// in file order, each with the comments that stood on its own lines, as
  /// lines of their own.
  std::vector<KeptNotes> notes_left_over();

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

  /// Lines a person added to the kept section before its first set.
  const TextPieces& kept_section_text();
  /// What a person added to the kept section's heading.
  const KeptHeadingAdditions& kept_heading();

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

  /// How many entries have been given notes so far (notes that differ from
  /// the fresh template in more than white space).
  std::size_t entries_given_notes() const { return entries_given_notes_; }

 private:
  using Block = OldFileParts::Block;
  using Index = OldFileParts::Index;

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

  // A rename being made, and what the entries showed of it.
  struct Renaming {
    Rename rename;
    BlockPlace block = OldFileParts::kNone;  // whose notes go, or
    Index kept = OldFileParts::kNone;        // the kept set that goes
    bool new_taken = false;
    bool new_has_notes = false;
    bool old_taken = false;
  };

  // What `take` does without renames and another file.
  ForEntry take_own(std::string_view name);
  // Gives `entry` the notes `renaming` carries.
  void give_renamed(const Renaming& renaming, ForEntry& entry);
  // Fills `entry`, of `name`, from the other file where it has nothing.
  void fill_from_other(std::string_view name, ForEntry& entry);
  // `notes` with the first "; Function : OLD" line naming NEW instead.
  std::string_view renamed_lines(std::string_view notes, const Rename& rename);

  // True when a comment was added to one of `block`'s own lines.
  bool has_comments(const Block& block) const;
  // The notes of `block`, which has additions to its lines, or the fresh
  // template where it has none, then the comments added to its lines, as
  // lines of their own: what the kept section keeps of it.
  std::string_view notes_with_comments(const Block& block);
  // The lines of the kept set `kept`, taken back into a block: without
  // their marks, and each that defines one of the tool's symbols made a
  // comment.
  std::string_view lines_taken_back(const OldFileParts::KeptSet& kept);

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
  std::size_t entries_given_notes_ = 0;
  // The call numbers of the blocks with notes that index_by_name indexed,
  // sorted.
  std::vector<std::uint32_t> noted_calls_;
  std::vector<Renaming> renamings_;
  OldNotes* other_ = nullptr;
  Tally tally_;
  // By a block's place in parts_.additions: what notes_with_comments made
  // of it, or nothing yet (what it makes is never empty).
  std::vector<std::string_view> kept_with_comments_;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_OLD_NOTES_H_

// What people wrote in an older romcalls.h: the notes in its entry blocks,
// the text they added between blocks, and the notes kept at its end for
// entries that had left the list. A conversion that keeps notes asks it,
// entry by entry, what each new block carries over.
#ifndef MKROMCALLS_OLD_NOTES_H_
#define MKROMCALLS_OLD_NOTES_H_

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "include_writer.h"

namespace mkromcalls {

/// The notes of an older include file, read from its bytes, which must
/// outlive it. Memory grows with the old file, never with the new list.
class OldNotes {
 public:
  /// Reads an include file that the tool wrote (in CR LF or LF lines);
  /// nothing when its header is not the tool's. Never fails otherwise: any
  /// bytes give blocks, text between them, or kept notes. May throw
  /// std::bad_alloc.
  static std::optional<OldNotes> read(std::string_view bytes);

  /// The text between the old header and the first block.
  NoteLines text_before_blocks() const { return part(text_before_blocks_); }

  /// What the next entry named `name` carries over, in list order.
  struct ForEntry {
    /// The notes to write in place of the lines to fill in, if any.
    std::optional<NoteLines> notes;
    /// Text that followed the old block this entry takes the place of
    /// (never the last block's, which stays at the end).
    NoteLines text_after;
  };
  /// The k-th entry of a name takes the place of the k-th old block of that
  /// name, and its notes when it has any; an entry beyond the old blocks of
  /// its name (one that has come back) gets the next set kept at the end
  /// under its name.
  ForEntry take(std::string_view name);

  /// Text that followed old blocks no entry took the place of, then the
  /// text after the last block, in the order it stood: it goes after the
  /// last entry block.
  std::vector<std::string_view> text_left_over() const;

  /// The notes no entry took, to be kept at the end: those already kept
  /// there first, then those of blocks whose entry has gone, in file order.
  std::vector<KeptNotes> notes_left_over() const;

  /// Lines a person added to the kept section before its first set.
  NoteLines kept_section_text() const { return part(kept_section_text_); }

  /// Every set of notes the old file holds, in file order: those of its
  /// blocks that differ from the fresh template, then those kept at its end.
  std::vector<KeptNotes> all_notes() const;

  /// True when text a person added outside the blocks holds a separator
  /// line, as what is left of a block with a separator line deleted does.
  /// Such text may join the lines around its new place into another block
  /// when the new file is read again; without it, a second conversion with
  /// the same list changes nothing.
  bool text_holds_separator() const;

  /// How many entries have been given notes so far.
  std::size_t entries_given_notes() const { return entries_given_notes_; }

 private:
  // A run of the file's lines, by index: the lines live in lines_.
  struct Part {
    std::size_t begin = 0;
    std::size_t end = 0;
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  struct Block {
    std::string_view name;
    Part notes;
    bool has_notes = false;  // the notes differ from the fresh template
    Part text_after;
    bool taken = false;
    std::size_t next_of_name = kNone;  // the next block of the same name
  };
  struct KeptSet {
    std::string_view name;
    Part notes;
    bool taken = false;
    std::size_t next_of_name = kNone;  // the next set of the same name
  };
  // The blocks and kept sets of one name, as chains through next_of_name in
  // file order: the next one an entry of that name takes, and the last.
  struct ByName {
    std::size_t next_block = kNone;
    std::size_t last_block = kNone;
    std::size_t next_kept = kNone;
    std::size_t last_kept = kNone;

    void add(std::vector<Block>& blocks, std::size_t block) {
      chain(blocks, next_block, last_block, block);
    }
    void add(std::vector<KeptSet>& sets, std::size_t set) {
      chain(sets, next_kept, last_kept, set);
    }
    template <typename Item>
    static void chain(std::vector<Item>& items, std::size_t& first,
                      std::size_t& last, std::size_t item) {
      if (last == kNone) {
        first = item;
      } else {
        items[last].next_of_name = item;
      }
      last = item;
    }
  };

  OldNotes() = default;
  NoteLines part(Part lines) const {
    return {lines_.data() + lines.begin, lines.end - lines.begin};
  }

  // Every line of the file, without its line end; those of kept notes
  // without their mark.
  std::vector<std::string_view> lines_;
  Part text_before_blocks_;
  std::vector<Block> blocks_;
  Part text_at_end_;  // what followed the last block
  Part kept_section_text_;
  std::vector<KeptSet> kept_;
  std::unordered_map<std::string_view, ByName> by_name_;
  std::size_t entries_given_notes_ = 0;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_NOTES_H_

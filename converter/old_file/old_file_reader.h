// Sorting the lines of an older include file into its parts (see
// old_file_parts.h): the header (old_header_reader.h), the entry blocks
// with their notes and what a person added in and around their own lines,
// the text between blocks, and the kept section (old_kept_section_reader.h).
// Lines are read as the file's assembler reads them (see include_lines.h).
// Most blocks stand as the tool wrote them; those are taken whole, in fewer
// steps, by a fast path beside the line-by-line reader that gives the same
// parts.
#ifndef MKROMCALLS_OLD_FILE_OLD_FILE_READER_H_
#define MKROMCALLS_OLD_FILE_OLD_FILE_READER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "format/scanner.h"
#include "old_file/notes_arena.h"
#include "old_file/old_file_parts.h"

namespace mkromcalls {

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
  /// True once a line read has ended otherwise than in CR LF.
  bool other_line_ends() const {
    return other_line_ends_ ||
           (sorting_ != nullptr && sorting_cutter_other_line_ends());
  }

 private:
  class LineSorter;
  struct Sorting;

  bool sorting_cutter_other_line_ends() const;

  ByteSource& source_;
  std::unique_ptr<Sorting> sorting_;  // until every byte is read
  bool foreign_ = false;
  bool read_failed_ = false;
  bool other_line_ends_ = false;
};

/// An entry block exactly as the tool writes it, found whole in bytes at
/// hand: its separators and equates untouched, CR LF lines, and between
/// its separators only empty lines and comment lines that are no separator
/// lines. The line-by-line reader would read it the same way: notes kept
/// but for the exact fresh template, nothing added to its lines, no text.
struct WholeBlock {
  std::string_view name;          ///< as its first equate gives it
  std::string_view notes;         ///< the CR LF lines between its separators
  std::uint32_t call_number = 0;  ///< as its equates give it
  bool has_notes = false;         ///< the notes differ from the fresh template
  /// The notes are the fresh template byte for byte: nothing to keep.
  bool fresh = false;
  const char* end = nullptr;  ///< where the line after the block starts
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

#endif  // MKROMCALLS_OLD_FILE_OLD_FILE_READER_H_

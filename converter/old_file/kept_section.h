// The section at the end of the include file that keeps the notes of
// entries no longer in the list: what a set there gives back to an entry
// that returns, and the sets the new file keeps, in their promised order.
#ifndef MKROMCALLS_OLD_FILE_KEPT_SECTION_H_
#define MKROMCALLS_OLD_FILE_KEPT_SECTION_H_

#include <string_view>
#include <vector>

#include "format/include_writer.h"
#include "old_file/notes_arena.h"
#include "old_file/old_file_parts.h"

namespace mkromcalls {

/// The lines of the kept set `kept`, as a block takes them back: without
/// their marks, and each that defines one of the tool's symbols made a
/// comment; made in `arena`.
std::string_view lines_taken_back(const OldFileParts::KeptSet& kept,
                                  NotesArena& arena);

/// True when `lines`, taken back, can stand in a block: a separator line
/// among them would end it early, so such notes stay kept.
bool can_take_back(std::string_view lines);

/// The kept section of the new file, from the parts of an old one read to
/// its end (see OldNotes::read_to_end) once every entry has taken its own.
class KeptSection {
 public:
  /// `parts` and `arena` must last as long as this.
  KeptSection(OldFileParts& parts, NotesArena& arena)
      : parts_(parts), arena_(arena) {}

  /// The notes no entry took: the sets kept already, as they stand, then
  /// those of blocks whose entry has gone, in file order, each with the
  /// comments that stood on its own lines, as lines of their own.
  std::vector<KeptNotes> notes_left_over();

  /// What a person added to the section's heading.
  const KeptHeadingAdditions& heading() const { return parts_.kept_heading; }
  /// Lines a person added to the section before its first set.
  const TextPieces& text() const { return parts_.kept_section_text; }

 private:
  // The notes of `block`, which has additions to its lines, or the fresh
  // template where it has none, then the comments added to its lines, as
  // lines of their own: what the section keeps of it.
  std::string_view notes_with_comments(const OldFileParts::Block& block);

  OldFileParts& parts_;
  NotesArena& arena_;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_KEPT_SECTION_H_

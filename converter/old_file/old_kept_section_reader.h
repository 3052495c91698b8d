// Reading the section at the end of an older include file that keeps the
// notes of entries no longer in the list: its sets, each under its name,
// and what a person added there, as it stands.
#ifndef MKROMCALLS_OLD_FILE_OLD_KEPT_SECTION_READER_H_
#define MKROMCALLS_OLD_FILE_OLD_KEPT_SECTION_READER_H_

#include <string_view>

#include "old_file/notes_arena.h"
#include "old_file/old_file_parts.h"
#include "old_file/persons_lines.h"

namespace mkromcalls {

/// Sorts the lines after the section's heading, one at a time, into
/// `kept_section_text` (before the first set) and `kept`. Uses the arena's
/// open piece, which must be new and open when it starts.
class OldKeptSectionReader {
 public:
  OldKeptSectionReader(OldFileParts& parts, NotesArena& arena,
                       PersonsLines& persons_lines)
      : parts_(parts), arena_(arena), persons_lines_(persons_lines) {}

  /// Takes the next line: a set's name line begins a set, and every other
  /// line is the latest set's (or the section's, before the first).
  void line(std::string_view line);
  /// Closes the latest set, at the end of the file.
  void finish();

 private:
  OldFileParts& parts_;
  NotesArena& arena_;
  PersonsLines& persons_lines_;
  bool in_set_ = false;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_OLD_KEPT_SECTION_READER_H_

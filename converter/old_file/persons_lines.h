// The lines a person wrote in an older include file, as the new file keeps
// them: as they stand, but for one that defines one of the tool's symbols,
// which becomes a comment so that nothing stale stays live.
#ifndef MKROMCALLS_OLD_FILE_PERSONS_LINES_H_
#define MKROMCALLS_OLD_FILE_PERSONS_LINES_H_

#include <string>
#include <string_view>

#include "old_file/notes_arena.h"
#include "old_file/old_file_parts.h"

namespace mkromcalls {

/// Keeps a person's lines, and notes in `parts` what the report tells of
/// them: that one was made a comment, and which name entries under the
/// prefixes.
class PersonsLines {
 public:
  explicit PersonsLines(OldFileParts& parts) : parts_(parts) {}

  /// Appends `line`, as kept, and its CR LF to the open piece of `arena`.
  void keep(std::string_view line, NotesArena& arena);
  /// Appends `line`, as kept, and its CR LF to `text`.
  void keep(std::string_view line, std::string& text);

 private:
  // True when `line` must be kept as a comment; notes what it names.
  bool look_at(std::string_view line);

  OldFileParts& parts_;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_PERSONS_LINES_H_

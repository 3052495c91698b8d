// Notes from a colleague's file (--notes-from FILE): an entry that has
// nothing of a person's here takes what the same entry has there.
#ifndef MKROMCALLS_OLD_FILE_NOTES_FROM_OTHER_H_
#define MKROMCALLS_OLD_FILE_NOTES_FROM_OTHER_H_

#include <string_view>

#include "old_file/old_notes.h"

namespace mkromcalls {

/// Another include file's notes, as a step of this file's.
class NotesFromOther : public EntryStep {
 public:
  /// `other` must last as long as this.
  explicit NotesFromOther(OldNotes& other) : other_(other) {}

  /// Asks `other` for the entry `name`, so that the k-th entry of a name
  /// meets the k-th block of that name there. Where the entry has nothing
  /// here (neither notes, nor comments on its lines, nor lines of a
  /// person's among them or right after them), it takes what it has there:
  /// its notes, its comments and those lines. Where both have something
  /// and it differs, the entry keeps its own and says so.
  void apply(std::string_view name, ForEntry& entry) override;

 private:
  OldNotes& other_;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_NOTES_FROM_OTHER_H_

// One entry's block looked up by name, where a person writes code
// (--show), and the names there are to suggest in its place.
#ifndef MKROMCALLS_OLD_FILE_NOTES_LOOKUP_H_
#define MKROMCALLS_OLD_FILE_NOTES_LOOKUP_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/include_writer.h"
#include "old_file/old_notes.h"

namespace mkromcalls {

/// Finds blocks and kept sets by name in the whole of a file's notes.
class NotesLookup {
 public:
  /// Reads the whole of `notes`' file; `notes` must last as long as this,
  /// and no entry may take from it meanwhile.
  explicit NotesLookup(OldNotes& notes);

  /// What an entry's block in the file says.
  struct Found {
    EntryNotes notes;
    std::optional<std::uint32_t> call_number;
    /// Where the name has no block: the lines of its first set kept at the
    /// end, as an entry that comes back takes them, or empty when it has
    /// none either.
    std::string_view kept_lines;
    bool in_block = false;
  };
  /// The first block of `name`, or its first kept set.
  Found find(std::string_view name);

  /// The names of the blocks and kept sets, in file order, each once.
  std::vector<std::string_view> names() const;

 private:
  OldNotes& notes_;
};

/// The block of `name` that `found` is, as the tool writes it with what it
/// carries (the file's bytes but for white space a person changed), CR LF
/// lines; its notes alone where it gives no call number. It may throw
/// std::bad_alloc.
std::string shown_block(std::string_view name, const NotesLookup::Found& found);

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_NOTES_LOOKUP_H_

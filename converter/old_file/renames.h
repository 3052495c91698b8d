// Renamed entries (--renamed OLD=NEW): the entry NEW takes the notes that
// OLD, gone from the list, had in the old file, from its block or from the
// kept section, and they are then not kept under OLD.
#ifndef MKROMCALLS_OLD_FILE_RENAMES_H_
#define MKROMCALLS_OLD_FILE_RENAMES_H_

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "old_file/old_file_parts.h"
#include "old_file/old_notes.h"

namespace mkromcalls {

/// An entry's new name, and the old one whose notes it takes.
struct Rename {
  std::string_view old_name;
  std::string_view new_name;
};

/// The renames of one run, as a step of the old file's notes.
class Renames : public EntryStep {
 public:
  /// For each rename, marks as given to the new name the notes of the old
  /// name's first block that has notes or comments on its lines (with the
  /// lines of a person's among them), or else of its first set kept at the
  /// end. Reads the whole of `notes`' file: add this as a step of `notes`
  /// before its first `take`. `notes` and the names must last as long.
  Renames(OldNotes& notes, std::span<const Rename> renames);

  /// Gives the entry of a new name the marked notes, with their "; Function
  /// : " line made to name the new name; the entry keeps its own place.
  void apply(std::string_view name, ForEntry& entry) override;

  /// Why a rename was not made.
  enum class Problem {
    kOldHasNoNotes,  ///< no block nor kept set of the old name has notes
    kNewNotInList,   ///< no entry took the new name
    kNewHasNotes,    ///< the new name's entry has notes of its own
    kOldInList,      ///< an entry took the old name too
  };
  struct Refusal {
    Rename rename;
    Problem problem;
  };
  /// After the last entry: the first of the renames that could not be
  /// made, or nothing.
  std::optional<Refusal> refused() const;

 private:
  // A rename being made, and what the entries showed of it.
  struct Renaming {
    Rename rename;
    BlockPlace block = OldFileParts::kNone;          // whose notes go, or
    OldFileParts::Index kept = OldFileParts::kNone;  // the kept set that goes
    bool new_taken = false;
    bool new_has_notes = false;
    bool old_taken = false;
  };

  // Gives `entry` the notes `renaming` carries.
  void give(const Renaming& renaming, ForEntry& entry);
  // `notes` with the first "; Function : OLD" line naming NEW instead.
  std::string_view renamed_lines(std::string_view notes, const Rename& rename);

  OldNotes& notes_;
  std::vector<Renaming> renamings_;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_RENAMES_H_

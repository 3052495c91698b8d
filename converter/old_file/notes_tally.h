// How far the documenting has come (--stats): the entries of the list
// whose blocks hold something of a person's, and those that hold nothing.
#ifndef MKROMCALLS_OLD_FILE_NOTES_TALLY_H_
#define MKROMCALLS_OLD_FILE_NOTES_TALLY_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "old_file/old_notes.h"

namespace mkromcalls {

/// Counts the entries as they take their notes, as a step of the old
/// file's notes added last, so that it sees what each entry's block will
/// hold.
class NotesTally : public EntryStep {
 public:
  /// The most entries without notes named.
  static constexpr std::size_t kShownWithout = 10;

  void apply(std::string_view name, ForEntry& entry) override;

  std::size_t entries() const { return entries_; }
  /// Entries whose blocks hold notes, comments on their lines, or lines of
  /// a person's among them: what --keep-notes keeps of a block.
  std::size_t with_notes() const { return with_notes_; }
  /// The first kShownWithout of the others, by name, in list order.
  const std::vector<std::string>& first_without() const {
    return first_without_;
  }

 private:
  std::size_t entries_ = 0;
  std::size_t with_notes_ = 0;
  std::vector<std::string> first_without_;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_NOTES_TALLY_H_

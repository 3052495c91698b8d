/*
 * Counts each entry as it passes, storing names only for the first few without notes.
 */
#include "old_file/notes_tally.h"

namespace mkromcalls {

void NotesTally::apply(std::string_view name, ForEntry& entry) {
  ++entries_;
  if (entry.holds_anything()) {
    ++with_notes_;
  } else if (first_without_.size() < kShownWithout) {
    first_without_.emplace_back(name);
  }
}

}  // namespace mkromcalls

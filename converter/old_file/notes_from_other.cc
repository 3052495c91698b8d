#include "old_file/notes_from_other.h"

namespace mkromcalls {

namespace {

// The lines that stood right after a block's equates, which are the
// entry's own; text after the empty line that closes it is not.
const TextPieces* lines_right_after(const ForEntry& entry) {
  return entry.text_right_after ? entry.text_after : nullptr;
}

// True when two entries carry the same into their blocks.
bool same_notes(const EntryNotes& one, const EntryNotes& other) {
  if (one.lines != other.lines) return false;
  const BlockAdditions none;
  const BlockAdditions& a = one.additions ? *one.additions : none;
  const BlockAdditions& b = other.additions ? *other.additions : none;
  return a.opening == b.opening && a.closing == b.closing &&
         a.equates == b.equates && a.after_closing == b.after_closing &&
         a.after_equate == b.after_equate;
}

// True when the lines right after two entries' equates are the same.
bool same_lines_right_after(const ForEntry& one, const ForEntry& other) {
  const TextPieces* const a = lines_right_after(one);
  const TextPieces* const b = lines_right_after(other);
  return a == nullptr || b == nullptr ? a == b : *a == *b;
}

}  // namespace

void NotesFromOther::apply(std::string_view name, ForEntry& entry) {
  const ForEntry there = other_.take(name);
  if (!there.holds_anything_or_text_right_after()) return;
  if (!entry.holds_anything_or_text_right_after()) {
    entry.notes = there.notes;
    entry.has_notes = there.has_notes;
    entry.origin = ForEntry::Origin::kOtherFile;
    if (entry.text_after == nullptr && lines_right_after(there) != nullptr) {
      entry.text_after = there.text_after;
      entry.text_right_after = true;
    }
  } else if (!same_notes(entry.notes, there.notes) ||
             !same_lines_right_after(entry, there)) {
    entry.differs_from_other = true;
  }
}

}  // namespace mkromcalls

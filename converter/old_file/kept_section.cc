/*
 * Notes move both ways here between entry blocks and the kept section. One direction strips the
 * marks from a kept set so that a block can hold it again, after a check that no separator is
 * among its lines. The other gathers whatever is still not marked as taken, so it gives the right
 * answer only after the last entry has taken its block. Text that has to be rebuilt goes through
 * the arena as one open, append, close sequence, and the views returned last as long as the arena.
 */
#include "old_file/kept_section.h"

#include <string>

#include "format/include_format.h"
#include "format/include_lines.h"

namespace mkromcalls {

namespace format = include_format;
namespace lines = include_lines;

std::string_view lines_taken_back(const OldFileParts::KeptSet& kept,
                                  NotesArena& arena) {
  arena.open();
  std::string_view rest = kept.lines;
  while (!rest.empty()) {
    std::string_view line = lines::take_line(rest);
    if (line.substr(0, format::kKeptNoteLine.size()) == format::kKeptNoteLine) {
      line.remove_prefix(format::kKeptNoteLine.size());
    }
    // Tested after the mark is off, since the mark would hide a definition: ";|tios::BETA equ 4"
    // becomes "tios::BETA equ 4" and goes out as ";tios::BETA equ 4".
    if (lines::defines_tool_symbol(line)) {
      arena.append_marked_line(format::kRetiredLine, line);
    } else {
      arena.append_line(line);
    }
  }
  return arena.close();
}

bool can_take_back(std::string_view lines) {
  while (!lines.empty()) {
    if (lines::is_separator(lines::take_line(lines))) return false;
  }
  return true;
}

std::vector<KeptNotes> KeptSection::notes_left_over() {
  std::vector<KeptNotes> left;
  for (const OldFileParts::KeptSet& kept : parts_.kept) {
    if (!kept.taken) {
      // The lines still carry their marks, and true records that, so they are not marked twice.
      left.push_back({kept.name, kept.lines, true, kept.call_number});
    }
  }
  for (const OldFileParts::Block& block : parts_.blocks) {
    if (block.taken || !parts_.leaves_notes(block)) continue;
    const std::optional<std::uint32_t> call_number =
        block.call_known ? std::optional(block.call_number) : std::nullopt;
    left.push_back(
        {block.name,
         parts_.has_comments(block) ? notes_with_comments(block) : block.notes,
         false, call_number});
  }
  return left;
}

std::string_view KeptSection::notes_with_comments(
    const OldFileParts::Block& block) {
  arena_.open();
  if (block.notes_kept) {
    arena_.append_text(block.notes);
  } else {
    arena_.append_line(std::string(format::kFunctionStart) +
                       std::string(block.name) +
                       std::string(format::kFunctionEnd));
    for (const std::string_view line : format::kNoteTemplateTail) {
      arena_.append_line(line);
    }
  }
  // `additions` is an index into the shared list; the caller has checked `has_comments` first.
  const BlockAdditions& additions = parts_.additions[block.additions];
  const std::string_view comments[] = {
      additions.opening, additions.closing, additions.equates[0],
      additions.equates[1], additions.equates[2]};
  for (const std::string_view comment : comments) {
    // Positions without a comment are skipped, as they would otherwise leave blank lines in the
    // set.
    if (!comment.empty()) arena_.append_line(lines::trimmed(comment));
  }
  return arena_.close();
}

}  // namespace mkromcalls

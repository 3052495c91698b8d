/*
 * Decides how a person's line is carried over and records what it names. Both keep overloads ask
 * look_at exactly once for each line, because a second call would record the line's uses twice.
 */
#include "old_file/persons_lines.h"

#include <vector>

#include "format/include_format.h"
#include "format/include_lines.h"

namespace mkromcalls {

bool PersonsLines::look_at(std::string_view line) {
  // A retired line returns here, so names it uses are not recorded: as a comment it no longer
  // refers to them.
  if (include_lines::defines_tool_symbol(line)) {
    parts_.lines_retired = true;
    return true;
  }
  const std::vector<std::string_view> names = include_lines::names_used(line);
  if (!names.empty()) {
    OldFileParts::NameUse use;
    use.line.assign(line);
    for (const std::string_view name : names) use.names.emplace_back(name);
    parts_.name_uses.push_back(std::move(use));
  }
  return false;
}

void PersonsLines::keep(std::string_view line, NotesArena& arena) {
  if (look_at(line)) {
    arena.append_marked_line(include_format::kRetiredLine, line);
  } else {
    arena.append_line(line);
  }
}

void PersonsLines::keep(std::string_view line, std::string& text) {
  if (look_at(line)) text += include_format::kRetiredLine;
  text += line;
  text += "\r\n";
}

}  // namespace mkromcalls

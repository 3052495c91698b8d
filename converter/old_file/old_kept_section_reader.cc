#include "old_file/old_kept_section_reader.h"

#include "format/include_format.h"
#include "format/include_lines.h"

namespace mkromcalls {

namespace {

namespace format = include_format;
namespace lines = include_lines;

}  // namespace

void OldKeptSectionReader::line(std::string_view line) {
  const std::string_view text = lines::trimmed(line);
  if (text.substr(0, 2) == format::kKeptNotesName.substr(0, 2) &&
      !lines::trimmed(text.substr(2)).empty()) {
    finish();
    OldFileParts::KeptSet set;
    set.name = arena_.keep(lines::trimmed(text.substr(2)));
    parts_.kept.push_back(set);
    in_set_ = true;
    arena_.open();
    return;
  }
  // A set's lines stand as they are, marks and all, and so do the lines a
  // person added among them: a set that goes back to its entry loses its
  // marks then.
  persons_lines_.keep(line, arena_);
}

void OldKeptSectionReader::finish() {
  if (in_set_) {
    parts_.kept.back().lines = arena_.close();
  } else if (arena_.open_size() > 0) {
    parts_.kept_section_text.push_back(arena_.close());
  }
}

}  // namespace mkromcalls

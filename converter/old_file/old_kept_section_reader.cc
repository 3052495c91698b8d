#include "old_file/old_kept_section_reader.h"

#include <optional>

#include "format/include_format.h"
#include "format/include_lines.h"

namespace mkromcalls {

namespace {

namespace format = include_format;
namespace lines = include_lines;

}  // namespace

bool KeptHeadingReader::first_line(std::string_view line) {
  const std::optional<std::string_view> addition =
      lines::addition_after(line, format::kKeptNotesHeading[0]);
  if (!addition) return false;
  start_ = arena_.open_size();
  additions_[0].assign(*addition);
  for (std::string& lines : lines_after_) lines.clear();
  lines_ = 1;
  arena_.append_line(line);
  return true;
}

KeptHeadingReader::Step KeptHeadingReader::line(std::string_view line) {
  const std::size_t next = lines_;
  if (const std::optional<std::string_view> addition =
          lines::addition_after(line, format::kKeptNotesHeading[next])) {
    additions_[next].assign(*addition);
    if (++lines_ < kLines) {
      arena_.append_line(line);
      return Step::kMore;
    }
    arena_.cut_back(start_);
    lines_ = 0;
    return Step::kWhole;
  }
  // What may begin something else ends the heading: it was text.
  if (lines::separator_addition(line) ||
      lines::addition_after(line, format::kKeptNotesHeading[0]) ||
      lines::trimmed(line).substr(0, 2) ==
          format::kKeptNotesName.substr(0, 2)) {
    lines_ = 0;
    return Step::kNotHeading;
  }
  // A person's line among the heading's lines: text still, as far as
  // known, and theirs within the heading if it comes whole.
  const std::size_t before = arena_.open_size();
  persons_lines_.keep(line, arena_);
  lines_after_[next - 1] += arena_.open_piece().substr(before);
  return Step::kMore;
}

void KeptHeadingReader::keep() {
  const auto kept = [this](const std::string& bytes) {
    return bytes.empty() ? std::string_view() : arena_.keep(bytes);
  };
  for (std::size_t line = 0; line < additions_.size(); ++line) {
    parts_.kept_heading.after_text[line] = kept(additions_[line]);
  }
  for (std::size_t line = 0; line < lines_after_.size(); ++line) {
    parts_.kept_heading.lines_after[line] = kept(lines_after_[line]);
  }
}

void OldKeptSectionReader::line(std::string_view line) {
  const std::string_view text = lines::trimmed(line);
  if (text.substr(0, 2) == format::kKeptNotesName.substr(0, 2) &&
      !lines::trimmed(text.substr(2)).empty()) {
    finish();
    OldFileParts::KeptSet set;
    const std::string_view named = lines::trimmed(text.substr(2));
    // NAME (was _ROM_CALL_N), as the tool writes it; any other line is
    // taken whole, as sets were named before the call number came.
    const std::size_t name_end = named.find_first_of(" \t");
    const std::string_view rest = name_end == std::string_view::npos
                                      ? std::string_view()
                                      : lines::trimmed(named.substr(name_end));
    std::optional<std::uint32_t> call_number;
    const std::string_view start = lines::trimmed(format::kKeptNotesCallStart);
    const std::string_view end = format::kKeptNotesCallEnd;
    if (rest.size() > start.size() + end.size() &&
        rest.substr(0, start.size()) == start &&
        rest.substr(rest.size() - end.size()) == end) {
      call_number = lines::call_number_in(lines::trimmed(
          rest.substr(start.size(), rest.size() - start.size() - end.size())));
    }
    set.name = arena_.keep(call_number ? named.substr(0, name_end) : named);
    set.call_number = call_number;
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

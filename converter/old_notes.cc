#include "old_notes.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

#include "include_format.h"

namespace mkromcalls {

namespace {

namespace format = include_format;

// The file's lines without their line ends: LF or CR LF, whichever the
// last editor wrote. A last line without a line end is a line too.
NoteLines split_lines(std::string_view bytes) {
  NoteLines lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The name in an equate line of the given form, or nothing when the line
// is not one: prefix, name, pad, kEquateValue, upper-case hexadecimal.
std::optional<std::string_view> equate_name(std::string_view line,
                                            const format::EquateForm& form) {
  if (!starts_with(line, form.prefix)) return std::nullopt;
  line.remove_prefix(form.prefix.size());
  // A name holds neither white space nor NUL, so it ends at the pad.
  const std::size_t name_end = line.find_first_of(std::string_view(" \t\0", 3));
  if (name_end == 0 || name_end == std::string_view::npos) return std::nullopt;
  const std::string_view name = line.substr(0, name_end);
  for (const char byte : name) {
    if (byte >= '\t' && byte <= '\r') return std::nullopt;
  }
  line.remove_prefix(name_end);
  if (!starts_with(line, form.pad)) return std::nullopt;
  line.remove_prefix(form.pad.size());
  if (!starts_with(line, format::kEquateValue)) return std::nullopt;
  line.remove_prefix(format::kEquateValue.size());
  if (line.empty() || line.size() > 8) return std::nullopt;
  for (const char digit : line) {
    const bool hex =
        (digit >= '0' && digit <= '9') || (digit >= 'A' && digit <= 'F');
    if (!hex) return std::nullopt;
  }
  return name;
}

// True when `notes` are the lines the tool writes for `name` to be filled
// in, untouched.
bool is_fresh_template(const NoteLines& notes, std::string_view name) {
  constexpr std::size_t kTailLines = std::size(format::kNoteTemplateTail);
  if (notes.size() != 1 + kTailLines) return false;
  const std::string_view function = notes[0];
  if (function.size() != format::kFunctionStart.size() + name.size() +
                             format::kFunctionEnd.size() ||
      !starts_with(function, format::kFunctionStart) ||
      function.substr(format::kFunctionStart.size(), name.size()) != name ||
      function.substr(format::kFunctionStart.size() + name.size()) !=
          format::kFunctionEnd) {
    return false;
  }
  for (std::size_t i = 0; i < kTailLines; ++i) {
    if (notes[1 + i] != format::kNoteTemplateTail[i]) return false;
  }
  return true;
}

// Where the header ends: just after the JUMP_TABLE_SIZE equate and the
// empty line that follows it. Nothing when the file does not begin the way
// the tool begins its files.
std::optional<std::size_t> header_end(const NoteLines& lines) {
  if (lines.size() < 2 || lines[0] != format::kSeparatorLine ||
      lines[1] != format::kTitleLine) {
    return std::nullopt;
  }
  for (std::size_t at = 2; at < lines.size(); ++at) {
    if (starts_with(lines[at], format::kSizeEquate)) {
      ++at;
      if (at < lines.size() && lines[at].empty()) ++at;
      return at;
    }
    // An entry block before the size: no header of the tool's.
    if (lines[at] == format::kSeparatorLine && at + 1 < lines.size() &&
        equate_name(lines[at + 1], format::kEquateForms[0])) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// A block that the tool wrote, starting at a separator line: its notes up
// to the next separator line, then the three equates of one name, then,
// if it is there, the empty line that ends it.
struct BlockAt {
  std::string_view name;
  std::size_t notes_begin = 0;
  std::size_t notes_end = 0;
  std::size_t end = 0;
};

std::optional<BlockAt> block_at(const NoteLines& lines, std::size_t at) {
  if (lines[at] != format::kSeparatorLine) return std::nullopt;
  std::size_t second = at + 1;
  while (second < lines.size() && lines[second] != format::kSeparatorLine) {
    ++second;
  }
  if (second + 1 >= lines.size()) return std::nullopt;
  const auto name = equate_name(lines[second + 1], format::kEquateForms[0]);
  if (!name) return std::nullopt;
  // The other two equates are the tool's to write anew: a person who
  // dropped one still has a block.
  std::size_t end = second + 2;
  for (std::size_t form = 1; form < std::size(format::kEquateForms); ++form) {
    if (end < lines.size() &&
        equate_name(lines[end], format::kEquateForms[form]) == name) {
      ++end;
    }
  }
  if (end < lines.size() && lines[end].empty()) ++end;
  return BlockAt{*name, at + 1, second, end};
}

bool holds_separator(const NoteLines& lines) {
  return std::find(lines.begin(), lines.end(), format::kSeparatorLine) !=
         lines.end();
}

// True when the whole heading of the kept section starts at `at`.
bool kept_heading_at(const NoteLines& lines, std::size_t at) {
  constexpr std::size_t kHeadingLines = std::size(format::kKeptNotesHeading);
  if (lines.size() - at < kHeadingLines) return false;
  for (std::size_t i = 0; i < kHeadingLines; ++i) {
    if (lines[at + i] != format::kKeptNotesHeading[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<OldNotes> OldNotes::read(std::string_view bytes) {
  const NoteLines lines = split_lines(bytes);
  const std::optional<std::size_t> after_header = header_end(lines);
  if (!after_header) return std::nullopt;

  OldNotes old;
  NoteLines* text = &old.text_before_blocks_;
  std::size_t at = *after_header;
  while (at < lines.size() && !kept_heading_at(lines, at)) {
    if (const std::optional<BlockAt> found = block_at(lines, at)) {
      Block block;
      block.name = found->name;
      block.notes.assign(
          lines.begin() + static_cast<std::ptrdiff_t>(found->notes_begin),
          lines.begin() + static_cast<std::ptrdiff_t>(found->notes_end));
      block.has_notes = !is_fresh_template(block.notes, block.name);
      old.add_block(std::move(block));
      text = &old.blocks_.back().text_after;
      at = found->end;
    } else {
      text->push_back(lines[at]);
      ++at;
    }
  }

  // The kept section runs to the end of the file. Its heading is the
  // tool's and is written anew; lines a person added before its first set
  // stay there, and those added among a set's notes are notes of the set.
  if (at < lines.size()) at += std::size(format::kKeptNotesHeading);
  std::optional<KeptNotes> set;
  for (; at < lines.size(); ++at) {
    const std::string_view line = lines[at];
    if (starts_with(line, format::kKeptNotesName)) {
      if (set) old.add_kept_set(std::move(*set));
      set = KeptNotes{line.substr(format::kKeptNotesName.size()), {}};
    } else if (set) {
      set->lines.push_back(starts_with(line, format::kKeptNoteLine)
                               ? line.substr(format::kKeptNoteLine.size())
                               : line);
    } else {
      old.kept_section_text_.push_back(line);
    }
  }
  if (set) old.add_kept_set(std::move(*set));
  // What follows the last block closes the file: it stays at the end, not
  // with the entry that takes that block's place.
  if (!old.blocks_.empty())
    old.text_at_end_.swap(old.blocks_.back().text_after);
  return old;
}

void OldNotes::add_block(Block block) {
  by_name_[block.name].blocks.push_back(blocks_.size());
  blocks_.push_back(std::move(block));
}

void OldNotes::add_kept_set(KeptNotes notes) {
  by_name_[notes.name].kept.push_back(kept_.size());
  kept_.push_back({std::move(notes), false});
}

OldNotes::ForEntry OldNotes::take(std::string_view name) {
  ForEntry result;
  const auto found = by_name_.find(name);
  if (found == by_name_.end()) return result;
  ByName& slots = found->second;
  if (slots.blocks_taken < slots.blocks.size()) {
    Block& block = blocks_[slots.blocks[slots.blocks_taken++]];
    block.taken = true;
    result.text_after = &block.text_after;
    if (block.has_notes) result.notes = &block.notes;
  } else if (slots.kept_taken < slots.kept.size() &&
             !holds_separator(
                 kept_[slots.kept[slots.kept_taken]].notes.lines)) {
    // Only an entry that had no block of its own has come back: one that
    // had its block, even an empty one, keeps it, so that a second run
    // changes nothing. Notes that hold a separator line would end a block
    // early; they stay where they are.
    KeptSet& kept = kept_[slots.kept[slots.kept_taken++]];
    kept.taken = true;
    result.notes = &kept.notes.lines;
  }
  if (result.notes != nullptr) ++entries_given_notes_;
  return result;
}

NoteLines OldNotes::text_left_over() const {
  NoteLines text;
  for (const Block& block : blocks_) {
    if (!block.taken) {
      text.insert(text.end(), block.text_after.begin(), block.text_after.end());
    }
  }
  text.insert(text.end(), text_at_end_.begin(), text_at_end_.end());
  return text;
}

bool OldNotes::text_holds_separator() const {
  if (holds_separator(text_before_blocks_) || holds_separator(text_at_end_) ||
      holds_separator(kept_section_text_)) {
    return true;
  }
  return std::any_of(blocks_.begin(), blocks_.end(), [](const Block& block) {
    return holds_separator(block.text_after);
  });
}

std::vector<KeptNotes> OldNotes::all_notes() const {
  std::vector<KeptNotes> notes;
  for (const Block& block : blocks_) {
    if (block.has_notes) notes.push_back({block.name, block.notes});
  }
  for (const KeptSet& kept : kept_) notes.push_back(kept.notes);
  return notes;
}

std::vector<KeptNotes> OldNotes::notes_left_over() const {
  std::vector<KeptNotes> left;
  for (const KeptSet& kept : kept_) {
    if (!kept.taken) left.push_back(kept.notes);
  }
  for (const Block& block : blocks_) {
    if (!block.taken && block.has_notes) {
      left.push_back({block.name, block.notes});
    }
  }
  return left;
}

}  // namespace mkromcalls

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
std::vector<std::string_view> split_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  // The tool's lines are some 30 bytes long on average: room for those of
  // its own files without a second pass to count them.
  lines.reserve(bytes.size() / 24 + 1);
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

// The bytes that end a name: the six of white space, and NUL.
constexpr bool is_white_space_or_nul(char byte) {
  return byte == ' ' || byte == '\0' || (byte >= '\t' && byte <= '\r');
}

// True when `line`, from the pad on, is the rest of an equate: the pad,
// kEquateValue and a call number in upper-case hexadecimal.
bool is_equate_rest(std::string_view line, std::string_view pad) {
  if (!starts_with(line, pad)) return false;
  line.remove_prefix(pad.size());
  if (!starts_with(line, format::kEquateValue)) return false;
  line.remove_prefix(format::kEquateValue.size());
  if (line.empty() || line.size() > 8) return false;
  return std::all_of(line.begin(), line.end(), [](char digit) {
    return (digit >= '0' && digit <= '9') || (digit >= 'A' && digit <= 'F');
  });
}

// The name in an equate line of the given form, or nothing when the line
// is not one: prefix, name, pad, kEquateValue, upper-case hexadecimal.
std::optional<std::string_view> equate_name(std::string_view line,
                                            const format::EquateForm& form) {
  if (!starts_with(line, form.prefix)) return std::nullopt;
  line.remove_prefix(form.prefix.size());
  // A name holds neither white space nor NUL, so it ends at the pad.
  std::size_t name_end = 0;
  while (name_end < line.size() && !is_white_space_or_nul(line[name_end])) {
    ++name_end;
  }
  if (name_end == 0 || !is_equate_rest(line.substr(name_end), form.pad)) {
    return std::nullopt;
  }
  return line.substr(0, name_end);
}

// True when `line` is an equate of the given form for `name`.
bool is_equate_of(std::string_view line, const format::EquateForm& form,
                  std::string_view name) {
  return line.size() > form.prefix.size() + name.size() &&
         starts_with(line, form.prefix) &&
         line.substr(form.prefix.size(), name.size()) == name &&
         is_equate_rest(line.substr(form.prefix.size() + name.size()),
                        form.pad);
}

// True when `notes` are the lines the tool writes for `name` to be filled
// in, untouched.
bool is_fresh_template(NoteLines notes, std::string_view name) {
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
std::optional<std::size_t> header_end(NoteLines lines) {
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

std::optional<BlockAt> block_at(NoteLines lines, std::size_t at) {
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
        is_equate_of(lines[end], format::kEquateForms[form], *name)) {
      ++end;
    }
  }
  if (end < lines.size() && lines[end].empty()) ++end;
  return BlockAt{*name, at + 1, second, end};
}

bool holds_separator(NoteLines lines) {
  return std::find(lines.begin(), lines.end(), format::kSeparatorLine) !=
         lines.end();
}

// True when the whole heading of the kept section starts at `at`.
bool kept_heading_at(NoteLines lines, std::size_t at) {
  constexpr std::size_t kHeadingLines = std::size(format::kKeptNotesHeading);
  if (lines.size() - at < kHeadingLines) return false;
  for (std::size_t i = 0; i < kHeadingLines; ++i) {
    if (lines[at + i] != format::kKeptNotesHeading[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<OldNotes> OldNotes::read(std::string_view bytes) {
  OldNotes old;
  old.lines_ = split_lines(bytes);
  std::vector<std::string_view>& lines = old.lines_;
  const std::optional<std::size_t> after_header = header_end(lines);
  if (!after_header) return std::nullopt;
  // About one name for each twelve lines, as the tool writes its blocks.
  old.by_name_.reserve(lines.size() / 12 + 1);

  Part* text = &old.text_before_blocks_;
  std::size_t at = *after_header;
  *text = {at, at};
  while (at < lines.size() && !kept_heading_at(lines, at)) {
    if (const std::optional<BlockAt> found = block_at(lines, at)) {
      text->end = at;
      Block block;
      block.name = found->name;
      block.notes = {found->notes_begin, found->notes_end};
      block.has_notes = !is_fresh_template(old.part(block.notes), block.name);
      block.text_after = {found->end, found->end};
      old.by_name_[block.name].add(old.blocks_, old.blocks_.size());
      old.blocks_.push_back(block);
      text = &old.blocks_.back().text_after;
      at = found->end;
    } else {
      ++at;
    }
  }
  text->end = at;
  // What follows the last block closes the file: it stays at the end, not
  // with the entry that takes that block's place.
  if (!old.blocks_.empty()) {
    std::swap(old.text_at_end_, old.blocks_.back().text_after);
  }

  // The kept section runs to the end of the file. Its heading is the
  // tool's and is written anew; lines a person added before its first set
  // stay there, and those added among a set's notes are notes of the set.
  if (at < lines.size()) at += std::size(format::kKeptNotesHeading);
  old.kept_section_text_ = {at, at};
  Part* notes = &old.kept_section_text_;
  for (; at < lines.size(); ++at) {
    std::string_view& line = lines[at];
    if (starts_with(line, format::kKeptNotesName)) {
      notes->end = at;
      const std::string_view name = line.substr(format::kKeptNotesName.size());
      old.by_name_[name].add(old.kept_, old.kept_.size());
      old.kept_.push_back({name, {at + 1, at + 1}});
      notes = &old.kept_.back().notes;
    } else if (notes != &old.kept_section_text_ &&
               starts_with(line, format::kKeptNoteLine)) {
      line.remove_prefix(format::kKeptNoteLine.size());
    }
  }
  notes->end = at;
  return old;
}

OldNotes::ForEntry OldNotes::take(std::string_view name) {
  ForEntry result;
  const auto found = by_name_.find(name);
  if (found == by_name_.end()) return result;
  ByName& slots = found->second;
  if (slots.next_block != kNone) {
    Block& block = blocks_[slots.next_block];
    slots.next_block = block.next_of_name;
    block.taken = true;
    result.text_after = part(block.text_after);
    if (block.has_notes) result.notes = part(block.notes);
  } else if (slots.next_kept != kNone &&
             !holds_separator(part(kept_[slots.next_kept].notes))) {
    // Only an entry that had no block of its own has come back: one that
    // had its block, even an empty one, keeps it, so that a second run
    // changes nothing. Notes that hold a separator line would end a block
    // early; they stay where they are.
    KeptSet& kept = kept_[slots.next_kept];
    slots.next_kept = kept.next_of_name;
    kept.taken = true;
    result.notes = part(kept.notes);
  }
  if (result.notes) ++entries_given_notes_;
  return result;
}

std::vector<std::string_view> OldNotes::text_left_over() const {
  std::vector<std::string_view> text;
  for (const Block& block : blocks_) {
    if (!block.taken) {
      const NoteLines after = part(block.text_after);
      text.insert(text.end(), after.begin(), after.end());
    }
  }
  const NoteLines at_end = part(text_at_end_);
  text.insert(text.end(), at_end.begin(), at_end.end());
  return text;
}

bool OldNotes::text_holds_separator() const {
  if (holds_separator(part(text_before_blocks_)) ||
      holds_separator(part(text_at_end_)) ||
      holds_separator(part(kept_section_text_))) {
    return true;
  }
  return std::any_of(blocks_.begin(), blocks_.end(), [this](const Block& block) {
    return holds_separator(part(block.text_after));
  });
}

std::vector<KeptNotes> OldNotes::all_notes() const {
  std::vector<KeptNotes> notes;
  for (const Block& block : blocks_) {
    if (block.has_notes) notes.push_back({block.name, part(block.notes)});
  }
  for (const KeptSet& kept : kept_) {
    notes.push_back({kept.name, part(kept.notes)});
  }
  return notes;
}

std::vector<KeptNotes> OldNotes::notes_left_over() const {
  std::vector<KeptNotes> left;
  for (const KeptSet& kept : kept_) {
    if (!kept.taken) left.push_back({kept.name, part(kept.notes)});
  }
  for (const Block& block : blocks_) {
    if (!block.taken && block.has_notes) {
      left.push_back({block.name, part(block.notes)});
    }
  }
  return left;
}

}  // namespace mkromcalls

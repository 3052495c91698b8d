/*
 * Answers questions about a romcalls.h from its bytes held in memory. `refresh` compares the
 * file's stamp with the last one and, on a change, has `read` load the bytes, build the notes and
 * their lookup, and call `index_lines`, which records where blocks, kept notes and aliases stand.
 * `find` and `has_block` then ask the lookup, while `lines_of`, `alias` and `entries` use the line
 * index. The names in entries_ and aliases_ are views into bytes_, so they last only until the
 * file is read again.
 */
#include "server/rom_calls.h"

#include <utility>

#include "files/file_streams.h"
#include "format/include_format.h"
#include "format/include_lines.h"
#include "report/closest_names.h"

namespace mkromcalls::server {

namespace {

// The most names a "did you mean" offers, as --show has it.
constexpr std::size_t kMostSuggested = 5;

// CR LF lines as LF lines, a line at a time.
std::string lf_lines(std::string_view lines) {
  std::string text;
  // Dropping CRs only shortens the text, so this is enough.
  text.reserve(lines.size());
  for (std::size_t at = 0; at < lines.size();) {
    const std::size_t end = lines.find("\r\n", at);
    if (end == std::string_view::npos) {
      text.append(lines.substr(at));
      break;
    }
    text.append(lines.substr(at, end - at));
    text += '\n';
    at = end + 2;
  }
  return text;
}

bool is_blank(char byte) { return byte == ' ' || byte == '\t'; }

// The name a line of a person's defines as a ROM call: `NAME equ ...` or
// `NAME = ...` whose value uses a call under a prefix; that call too.
std::optional<std::pair<std::string_view, std::string_view>> alias_on(
    std::string_view line) {
  // For "MY_BETA\tequ\ttios::BETA+2" the name ends at 7, the rest begins at "equ", and the result
  // is MY_BETA with BETA.
  std::size_t end = 0;
  while (end < line.size() && include_lines::is_name_byte(line[end])) ++end;
  if (end == 0) return std::nullopt;
  std::size_t at = end;
  if (at < line.size() && line[at] == ':') ++at;
  while (at < line.size() && is_blank(line[at])) ++at;
  std::string_view rest = line.substr(at);
  // A value may follow `=` at once, but `equ` needs a blank after it, so that a word such as
  // `equal` is not taken for it. `| 0x20` turns capitals into small letters, so `EQU` counts too.
  if (!rest.empty() && rest.front() == '=') {
    rest.remove_prefix(1);
  } else if (rest.size() > 3 && (rest[0] | 0x20) == 'e' &&
             (rest[1] | 0x20) == 'q' && (rest[2] | 0x20) == 'u' &&
             is_blank(rest[3])) {
    rest.remove_prefix(3);
  } else {
    return std::nullopt;
  }
  const std::vector<std::string_view> used = include_lines::names_used(rest);
  if (used.empty()) return std::nullopt;
  // Where the value uses several calls, the first stands for the alias.
  return std::pair{line.substr(0, end), used.front()};
}

}  // namespace

RomCalls::RomCalls(std::string path) : path_(std::move(path)) {}

bool RomCalls::refresh() {
  const std::optional<FileStamp> stamp = stamp_of(path_.c_str());
  // Without read_once_, a file missing from the start would compare equal to the empty stamp_, and
  // the first call would return false.
  if (read_once_ && stamp == stamp_) return false;
  // Taken before the bytes are read, so that a write during the read which alters the stamp is
  // noticed at the next call.
  stamp_ = stamp;
  read_once_ = true;
  read();
  return true;
}

void RomCalls::read() {
  // The lookup was made from the notes, and the notes from a view of bytes_, so they go in that
  // order. Everything is emptied before the file is tried, so a state other than kRead leaves no
  // entries, places or aliases of the file before.
  lookup_.reset();
  notes_.reset();
  bytes_.clear();
  all_names_.clear();
  entries_.clear();
  placed_names_ = {};
  placed_.clear();
  kept_names_ = {};
  kept_.clear();
  alias_names_ = {};
  aliases_.clear();
  if (!stamp_) {
    state_ = State::kMissing;
    return;
  }
  InputFile file;
  if (!file.open(path_.c_str())) {
    if (file.out_of_memory()) throw std::bad_alloc();
    state_ = State::kUnreadable;
    return;
  }
  char block[64 * 1024];
  for (;;) {
    const std::ptrdiff_t got = file.read(block, sizeof block);
    if (got < 0) {
      // Part of a file is not kept.
      bytes_.clear();
      state_ = State::kUnreadable;
      return;
    }
    if (got == 0) break;
    bytes_.append(block, static_cast<std::size_t>(got));
  }
  // From here on bytes_ must not change, as views into it are kept.
  notes_ = OldNotes::read(std::string_view(bytes_));
  if (!notes_) {
    state_ = State::kForeign;
    return;
  }
  lookup_ = std::make_unique<NotesLookup>(*notes_);
  all_names_ = lookup_->names();
  index_lines();
  state_ = State::kRead;
}

// Goes through bytes_ once, numbering lines from 0. Up to the heading of the kept notes it pairs
// separators and collects equates and aliases; after it, only kept notes count.
void RomCalls::index_lines() {
  namespace format = include_format;
  std::string_view rest = bytes_;
  std::size_t line_number = 0;
  // The opening separator of the block read, once its closing one came.
  std::optional<std::size_t> opening;
  std::optional<std::size_t> open_separator;
  bool in_kept_section = false;
  for (; !rest.empty(); ++line_number) {
    const std::string_view line = include_lines::take_line(rest);
    if (in_kept_section) {
      if (line.substr(0, format::kKeptNotesName.size()) ==
          format::kKeptNotesName) {
        std::string_view name = line.substr(format::kKeptNotesName.size());
        name = name.substr(0, name.find(format::kKeptNotesCallStart));
        bool added = false;
        kept_names_.add(name, &added);
        // Only a name's first set is recorded, so that kept_ stays in step with the indexes of
        // kept_names_.
        if (added) kept_.push_back({line_number, line_number + 1});
      } else if (!kept_.empty() &&
                 line.substr(0, format::kKeptNoteLine.size()) ==
                     format::kKeptNoteLine &&
                 kept_.back().end == line_number) {
        // Only lines that follow without a gap are added. A name met again adds no range, and its
        // own line leaves a gap, so its notes do not lengthen the range before it.
        kept_.back().end = line_number + 1;
      }
      continue;
    }
    if (line == format::kKeptNotesHeading[0]) {
      in_kept_section = true;
      continue;
    }
    if (include_lines::is_separator(line)) {
      if (open_separator) {
        opening = open_separator;
        open_separator.reset();
      } else {
        open_separator = line_number;
      }
      continue;
    }
    if (const auto equate = include_lines::read_equate(line)) {
      // Passed over wholly: such an equate is not tried as an alias either.
      if (!include_lines::call_number_in(equate->value)) continue;
      bool added = false;
      // placed_ gets one element for each name newly added, so that the table's index serves for
      // both.
      const std::uint32_t at = placed_names_.add(equate->name, &added);
      if (added) {
        placed_.push_back({opening.value_or(line_number), line_number + 1});
        // The file's own bytes, which stay as they are until it is read
        // again; the table's move as it grows.
        entries_.push_back(equate->name);
      } else if (placed_[at].end + 1 >= line_number) {
        // Another equate of the same name lengthens the block if at most one line lies between:
        // with the last at 17, `end` is 18, so one at 18 or 19 joins and one at 20 does not.
        placed_[at].end = line_number + 1;
      }
      continue;
    }
    if (const auto alias = alias_on(line)) {
      bool added = false;
      alias_names_.add(alias->first, &added);
      // The first line that defines a name wins; later ones are ignored.
      if (added) aliases_.push_back({alias->second, line_number});
    }
  }
}

// The result is a view into `shown`, so it lasts no longer than this Call. Text without an opening
// separator is returned whole, and a block without a closing one gives all that follows the first.
std::string_view RomCalls::Call::notes() const {
  if (!in_block) return shown;
  std::string_view rest = shown;
  // The separators end their lines in LF here.
  const auto take = [&rest]() {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return line;
  };
  if (!include_lines::is_separator(take())) return shown;
  const std::size_t start = shown.size() - rest.size();
  while (!rest.empty()) {
    // The offset at which the line about to be taken starts, so that the closing separator itself
    // is left out.
    const std::size_t before = shown.size() - rest.size();
    if (include_lines::is_separator(take())) {
      return std::string_view(shown).substr(start, before - start);
    }
  }
  return std::string_view(shown).substr(start);
}

std::optional<RomCalls::Call> RomCalls::find(std::string_view name) {
  if (!lookup_) return std::nullopt;
  const NotesLookup::Found found = lookup_->find(name);
  // A block goes before kept notes, here as in `has_block` and `lines_of`.
  if (found.in_block) {
    return Call{found.call_number, true, lf_lines(shown_block(name, found))};
  }
  if (!found.kept_lines.empty()) {
    return Call{std::nullopt, false, lf_lines(found.kept_lines)};
  }
  return std::nullopt;
}

// Answers as `find` would, without copying the lines.
std::optional<bool> RomCalls::has_block(std::string_view name) {
  if (!lookup_) return std::nullopt;
  const NotesLookup::Found found = lookup_->find(name);
  if (found.in_block) return true;
  if (!found.kept_lines.empty()) return false;
  return std::nullopt;
}

std::optional<RomCalls::Lines> RomCalls::lines_of(std::string_view name) const {
  if (const auto at = placed_names_.find(name)) return placed_[*at];
  if (const auto at = kept_names_.find(name)) return kept_[*at];
  return std::nullopt;
}

std::optional<RomCalls::Alias> RomCalls::alias(std::string_view name) const {
  if (const auto at = alias_names_.find(name)) return aliases_[*at];
  return std::nullopt;
}

std::vector<std::string_view> RomCalls::closest(std::string_view name) const {
  return closest_names(name, all_names_, kMostSuggested);
}

}  // namespace mkromcalls::server

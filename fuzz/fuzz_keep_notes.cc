// An older include file and a new entry list through a conversion that
// keeps notes. The input is the old file, the line "@@@", and the list; an
// input without that line is a list whose old file is its own plain
// conversion. Whatever the bytes: the old file's reader ends, refusing or
// reading; the conversion then defines, as the assembler reads it, exactly
// what the plain run defines; it loses no line a person may have written,
// writes the plain bytes from an unedited file, is the same with the old
// file read a few bytes at a time or whole before the first entry, and is
// its own fixed point: with the same list, a second run leaves the file on
// disk untouched and a check calls it up to date, and so do a copy of it
// with LF line ends and a copy with what a person may add to it (lines of
// their own between any two lines, comments after the tool's lines, trailing
// blanks stripped). A rename the input picks loses and doubles no note,
// and notes taken from another file are only those it holds. A check with
// the diff
// writes nothing, and the diff's hunks applied to the old file give the
// new version byte for byte. And with the list that
// the old file's own blocks make, the file comes back with only the tool's
// own lines written anew: a person's lines, and the empty lines around
// them, stand where they stood.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "assembler_view.h"
#include "byte_sources.h"
#include "files/replacement_file.h"
#include "format/include_format.h"
#include "format/include_lines.h"
#include "fuzz_check.h"
#include "old_file/fresh_file.h"
#include "old_file/kept_section.h"
#include "old_file/line_ends.h"
#include "old_file/notes_check.h"
#include "old_file/notes_from_other.h"
#include "old_file/notes_lookup.h"
#include "old_file/old_notes.h"
#include "old_file/renames.h"
#include "report/change_report.h"
#include "report/unified_diff.h"
#include "runs/conversion.h"

namespace {

namespace support = mkromcalls::testing_support;

constexpr std::string_view kSplit = "\n@@@\n";

std::string convert_keeping(std::string_view list,
                            mkromcalls::OldNotes& notes) {
  std::string include;
  const mkromcalls::ConversionResult result =
      mkromcalls::convert_in_memory(list, include, &notes);
  FUZZ_CHECK(!result.read_failed && !result.write_failed);
  return include;
}

std::optional<std::string> keep(std::string_view old, std::string_view list) {
  const std::unique_ptr<mkromcalls::OldNotes> notes =
      mkromcalls::OldNotes::read(old);
  if (!notes) return std::nullopt;
  return convert_keeping(list, *notes);
}

// The old file read a few bytes at a time, so that no entry block stands
// whole in one read and each is taken line by line, and read to its end
// before the first entry asks, instead of as far as the entries ask: the
// same notes as when it is read at once, as the entries ask.
void check_read_otherwise(std::string_view old, std::string_view list,
                          const std::string& once,
                          mkromcalls::OldNotes& read_at_once) {
  support::ChunkedSource source(old, mkromcalls::fuzzing::block_size_for(old));
  const std::unique_ptr<mkromcalls::OldNotes> in_small_blocks =
      mkromcalls::OldNotes::read(source);
  FUZZ_CHECK(in_small_blocks != nullptr);
  FUZZ_CHECK(in_small_blocks->text_holds_markers() ==
             read_at_once.text_holds_markers());
  FUZZ_CHECK(convert_keeping(list, *in_small_blocks) == once);

  const std::unique_ptr<mkromcalls::OldNotes> whole =
      mkromcalls::OldNotes::read(old);
  FUZZ_CHECK(whole != nullptr);
  whole->read_to_end();
  FUZZ_CHECK(convert_keeping(list, *whole) == once);
}

// What follows, for the judgement of which old lines may go, is written
// apart from the reader: it must not take the reader's word for what is a
// note.

bool is_blank(char byte) { return byte == ' ' || byte == '\t'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string without_blanks(std::string_view text) {
  std::string bytes;
  for (const char byte : text) {
    if (!is_blank(byte)) bytes += byte;
  }
  return bytes;
}

// The lines the tool writes itself, but for the names in them: a line that
// is one of them but for white space, perhaps with a comment after it, may
// go, but for its comment.
const std::vector<std::string>& fixed_lines() {
  namespace format = mkromcalls::include_format;
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> fixed = {
        without_blanks(format::kSeparatorLine),
        without_blanks(format::kTitleLine),
        without_blanks(format::kCreditLine),
    };
    for (const std::string_view line : format::kHeaderLines) {
      fixed.push_back(without_blanks(line));
    }
    for (const std::string_view line : format::kNoteTemplateTail) {
      fixed.push_back(without_blanks(line));
    }
    for (const std::string_view line : format::kKeptNotesHeading) {
      fixed.push_back(without_blanks(line));
    }
    return fixed;
  }();
  return lines;
}

// True when `text` has the form of a credit line, whichever build wrote it:
// ";", then words, one of them a "-" with words before and after it.
bool is_credit_form(std::string_view text) {
  if (text.size() < 2 || text[0] != ';' || !is_blank(text[1])) return false;
  std::size_t at = 1;
  bool before = false;
  bool dash = false;
  bool after = false;
  while (at < text.size()) {
    while (at < text.size() && is_blank(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !is_blank(text[at])) ++at;
    if (at == start) break;
    const std::string_view word = text.substr(start, at - start);
    if (word == "-" && before && !dash) {
      dash = true;
    } else if (dash) {
      after = true;
    } else {
      before = true;
    }
  }
  return dash && after;
}

// The comment on one of the tool's own lines, which must survive though
// the line may go; "" when the line has none. False when `line` is none of
// the tool's own. `in_credit_place`: the line stands where the header's
// credit goes (see credit_places).
bool is_tools_own(std::string_view line, std::string_view& comment,
                  bool in_credit_place = false) {
  const std::string_view text = trim(line);
  comment = {};
  // An equate of the tool's, by its first two words: its comment starts at
  // the first ';' after them.
  std::size_t at = 0;
  const auto word = [&text, &at] {
    while (at < text.size() && is_blank(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !is_blank(text[at])) ++at;
    return text.substr(start, at - start);
  };
  const std::string_view symbol = word();
  std::string equ(word());
  for (char& letter : equ) letter = static_cast<char>(letter | 0x20);
  if (equ == "equ") {
    for (const std::string_view prefix : {"doorsos::", "tios::", "romfunc::"}) {
      if (symbol.substr(0, prefix.size()) == prefix) {
        const std::size_t semicolon = text.find(';', at);
        if (semicolon != std::string_view::npos) {
          comment = trim(text.substr(semicolon));
        }
        return true;
      }
    }
    if (symbol == "JUMP_TABLE_SIZE") return true;  // its comment is its own
  }
  // A kept set's name: the set may go back to a block.
  if (text.substr(0, 2) == ";@") return true;
  // A fixed line, perhaps with a comment, or a Function line as the tool
  // writes it. In the credit's place, a line of the credit's form that is
  // not this build's credit with a comment is the credit of another build,
  // whatever follows in it.
  const std::string bare = without_blanks(text);
  const std::string own_credit =
      without_blanks(mkromcalls::include_format::kCreditLine);
  const bool own_credit_with_comment =
      bare.size() > own_credit.size() &&
      bare.compare(0, own_credit.size(), own_credit) == 0 &&
      bare[own_credit.size()] == ';';
  if (in_credit_place && is_credit_form(text) && !own_credit_with_comment) {
    return true;
  }
  for (const std::string& fixed : fixed_lines()) {
    if (bare == fixed) return true;
    if (bare.size() > fixed.size() &&
        bare.compare(0, fixed.size(), fixed) == 0 &&
        bare[fixed.size()] == ';') {
      // The comment after it, as it stands in the line.
      std::size_t skipped = 0;
      std::size_t place = 0;
      while (skipped < fixed.size()) {
        if (!is_blank(text[place])) ++skipped;
        ++place;
      }
      comment = trim(text.substr(place));
      return true;
    }
  }
  return bare.rfind(";Function:", 0) == 0 && bare.size() > 12 &&
         bare.compare(bare.size() - 2, 2, "()") == 0;
}

bool is_size_equate(std::string_view text);

// For each of `lines`, whether it stands in the header's credit place:
// after the header's use line and a lone `;`, empty lines aside, before
// the size equate. Only there is a line of the credit's form the credit.
std::vector<bool> credit_places(const std::vector<std::string_view>& lines) {
  namespace format = mkromcalls::include_format;
  const std::string use_line = without_blanks(format::kUseLine);
  std::vector<bool> places(lines.size(), false);
  int place = 0;  // 1 after the use line, 2 after a lone ; then
  for (std::size_t at = 0; at < lines.size(); ++at) {
    const std::string_view text = trim(lines[at]);
    if (text.empty()) continue;
    if (is_size_equate(text)) break;
    const std::string bare = without_blanks(text);
    const int before = place;
    place = 0;
    if (before == 2) {
      places[at] = true;
    } else if (bare.compare(0, use_line.size(), use_line) == 0 &&
               (bare.size() == use_line.size() ||
                bare[use_line.size()] == ';')) {
      place = 1;
    } else if (before == 1 && (bare == ";" || bare.rfind(";;", 0) == 0)) {
      // A lone `;`, perhaps with a comment after it.
      place = 2;
    }
  }
  return places;
}

// Checks that every line of `old` a person may have written stands in
// `include`: as it was, as a comment (a line that defined one of the
// tool's symbols), or in the kept section.
void check_no_line_lost(std::string_view old, const std::string& include) {
  std::unordered_set<std::string_view> lines;
  for (const std::string_view line : support::lines_of(include)) {
    lines.insert(line);
  }
  const auto stands = [&lines](std::string_view line) {
    for (const char* mark : {"", ";", ";|", ";|;"}) {
      if (lines.count(std::string(mark) + std::string(line)) != 0) return true;
    }
    return false;
  };
  std::vector<std::string_view> old_lines = support::lines_of(old);
  if (!old_lines.empty() && old_lines.front().substr(0, 3) == "\xEF\xBB\xBF") {
    old_lines.front().remove_prefix(3);
  }
  // A DOS end-of-file byte may close the file, after its last line end.
  if (!old.empty() && old.back() == '\x1a' && !old_lines.empty() &&
      old_lines.back().data() + old_lines.back().size() ==
          old.data() + old.size()) {
    old_lines.back().remove_suffix(1);
  }
  const std::vector<bool> in_credit_place = credit_places(old_lines);
  for (std::size_t at = 0; at < old_lines.size(); ++at) {
    const std::string_view line = old_lines[at];
    if (trim(line).empty()) continue;  // the tool's empty lines may go
    std::string_view comment;
    if (is_tools_own(line, comment, in_credit_place[at])) {
      if (!comment.empty() && include.find(comment) == std::string::npos) {
        std::fprintf(stderr, "lost comment: \"%.*s\"\n",
                     static_cast<int>(comment.size()), comment.data());
      }
      FUZZ_CHECK(comment.empty() || include.find(comment) != std::string::npos);
      continue;
    }
    const bool kept = line.substr(0, 2) == ";|"
                          ? stands(line.substr(2)) || stands(line)
                          : stands(line);
    if (!kept) {
      std::fprintf(stderr, "lost: \"%.*s\"\n", static_cast<int>(line.size()),
                   line.data());
    }
    FUZZ_CHECK(kept);
  }
}

// The lines of `file` as the reader cuts them, without a byte-order mark at
// its start or an end-of-file byte closing it.
std::vector<std::string_view> file_lines(std::string_view file) {
  std::vector<std::string_view> lines = support::lines_of(file);
  if (!lines.empty() && lines.front().substr(0, 3) == "\xEF\xBB\xBF") {
    lines.front().remove_prefix(3);
  }
  if (!file.empty() && file.back() == '\x1a' && !lines.empty() &&
      lines.back().data() + lines.back().size() == file.data() + file.size()) {
    lines.back().remove_suffix(1);
    if (lines.back().empty()) lines.pop_back();
  }
  return lines;
}

// True when `line` is a line of the tool's own, or one it makes of a line
// that defined one of its symbols (";" before it).
bool is_tool_line(std::string_view line, bool in_credit_place) {
  std::string_view comment;
  if (is_tools_own(line, comment, in_credit_place)) return true;
  const std::string_view text = trim(line);
  return text.size() > 1 && text.front() == ';' &&
         is_tools_own(text.substr(1), comment) &&
         support::definitions_in(text.substr(1)).size() == 1;
}

// A file as a person sees what is theirs in it: a "T" for each run of the
// tool's own lines, each of their lines, and the empty lines that stand
// next to one of theirs ("E"); empty lines between the tool's lines alone
// are its own layout, and go.
std::vector<std::string> persons_view(std::string_view file) {
  std::vector<std::string> items;
  const std::vector<std::string_view> lines = file_lines(file);
  const std::vector<bool> in_credit_place = credit_places(lines);
  for (std::size_t at = 0; at < lines.size(); ++at) {
    const std::string_view line = lines[at];
    if (trim(line).empty()) {
      items.emplace_back("E");
    } else if (is_tool_line(line, in_credit_place[at])) {
      if (items.empty() || items.back() != "T") items.emplace_back("T");
    } else {
      items.push_back("P " + std::string(line));
    }
  }
  std::vector<std::string> view;
  for (std::size_t at = 0; at < items.size();) {
    if (items[at] != "E") {
      if (items[at] != "T" || view.empty() || view.back() != "T") {
        view.push_back(items[at]);
      }
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < items.size() && items[end] == "E") ++end;
    const bool by_a_line_of_theirs =
        (at > 0 && items[at - 1][0] == 'P') ||
        (end < items.size() && items[end][0] == 'P');
    if (by_a_line_of_theirs) view.insert(view.end(), end - at, "E");
    at = end;
  }
  return view;
}

// The list that `old`'s own blocks make, in their order, with its
// jump-table size; nothing where the old file tells no list of the kind
// the scanner reads back: a block without a call number, a name the
// scanner would cut, an offset beyond the table.
std::optional<std::string> list_of_blocks(std::string_view old) {
  const std::unique_ptr<mkromcalls::OldNotes> notes =
      mkromcalls::OldNotes::read(old);
  if (!notes) return std::nullopt;
  notes->read_to_end();
  const std::optional<std::int32_t> size = notes->jump_table_size();
  if (!size) return std::nullopt;
  const auto limit = static_cast<std::uint32_t>(*size) * 4u;
  std::string list = "JUMP_TABLE_SIZE = " + std::to_string(*size) + "\n";
  for (const mkromcalls::OldNotes::BlockLeft& block :
       notes->blocks_left_over()) {
    if (!block.call_number || *block.call_number > 0x3FFFFFFFu ||
        *block.call_number * 4u > limit ||
        block.name.size() > mkromcalls::kMaxNameLength) {
      return std::nullopt;
    }
    for (const char byte : block.name) {
      if (byte == '\0' || byte == '\v' || byte == '\f' || byte == '\x1a') {
        return std::nullopt;
      }
    }
    list += std::string(block.name) + " = " +
            std::to_string(*block.call_number * 4u) + "\n";
  }
  return list;
}

// The words of `text`, the runs of bytes between white space.
std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_blank(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !is_blank(text[at])) ++at;
    if (at > start) words.emplace_back(text.substr(start, at - start));
  }
  return words;
}

// True when `text` is the header's size equate as its assembler reads it:
// JUMP_TABLE_SIZE, equ in any case and a value, and nothing else but a
// comment.
bool is_size_equate(std::string_view text) {
  std::string_view rest = text.substr(0, text.find(';'));
  std::vector<std::string_view> words;
  while (!rest.empty()) {
    while (!rest.empty() && is_blank(rest.front())) rest.remove_prefix(1);
    std::size_t end = 0;
    while (end < rest.size() && !is_blank(rest[end])) ++end;
    if (end > 0) words.push_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  if (words.size() != 3 || words[0] != "JUMP_TABLE_SIZE") return false;
  std::string equ(words[1]);
  for (char& letter : equ) letter = static_cast<char>(letter | 0x20);
  return equ == "equ";
}

// True when `line`, a size equate, carries a comment other than the size in
// hexadecimal, as the tool writes it: one of a person's, which moves.
bool has_size_comment_of_a_persons(std::string_view line) {
  const std::size_t semicolon = line.find(';');
  if (semicolon == std::string_view::npos) return false;
  std::string_view value = trim(line.substr(0, semicolon));
  value = value.substr(value.find_last_of(" \t") + 1);
  const bool negative = !value.empty() && value.front() == '-';
  if (negative) value.remove_prefix(1);
  if (value.empty() || value.size() > 10) return true;
  std::uint64_t magnitude = 0;
  for (const char digit : value) {
    if (digit < '0' || digit > '9') return true;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(digit - '0');
  }
  auto size = static_cast<std::uint32_t>(magnitude);
  if (negative) size = 0u - size;
  char hexadecimal[16];
  std::snprintf(hexadecimal, sizeof hexadecimal, ";%x", size);
  return trim(line.substr(semicolon)) != hexadecimal;
}

// With the list its own blocks make, a file the tool accepts comes back
// with only the tool's own lines written anew. Where a person's line
// stands among the tool's lines it may move (before or in the header, in
// the kept section, as a comment on one of the tool's lines), and such
// files are not asked.
void check_same_list_gives_the_file_back(std::string_view old) {
  namespace format = mkromcalls::include_format;
  // The header may hold its own lines only, its title once, with white
  // space only where they have it.
  const std::vector<std::string> header_lines[] = {
      words_of(format::kSeparatorLine),
      words_of(format::kHeaderLines[0]),
      words_of(format::kHeaderLines[1]),
      words_of(format::kHeaderLines[2]),
  };
  const std::vector<std::string> title = words_of(format::kTitleLine);
  bool in_header = true;
  bool titled = false;
  const std::vector<std::string_view> old_lines = file_lines(old);
  const std::vector<bool> in_credit_place = credit_places(old_lines);
  for (std::size_t at = 0; at < old_lines.size(); ++at) {
    const std::string_view line = old_lines[at];
    std::string_view comment;
    const std::string_view text = trim(line);
    if (is_tools_own(line, comment, in_credit_place[at]) && !comment.empty()) {
      return;
    }
    if (text.rfind(";==============================", 0) == 0) return;
    if (!in_header || text.empty()) continue;
    if (is_size_equate(text)) {
      if (has_size_comment_of_a_persons(text)) return;
      in_header = false;
      continue;
    }
    const std::vector<std::string> words = words_of(text);
    if (words == title && !titled) {
      titled = true;
    } else if (std::find(std::begin(header_lines), std::end(header_lines),
                         words) == std::end(header_lines) &&
               !(in_credit_place[at] && is_credit_form(text))) {
      return;
    }
  }
  const std::optional<std::string> list = list_of_blocks(old);
  if (!list) return;
  const std::unique_ptr<mkromcalls::OldNotes> notes =
      mkromcalls::OldNotes::read(old);
  if (!notes || notes->text_holds_markers()) return;
  const std::optional<std::string> back = keep(old, *list);
  FUZZ_CHECK(back.has_value());
  if (persons_view(old) != persons_view(*back)) {
    std::fprintf(stderr, "with the list of its own blocks:\n%s\n",
                 list->c_str());
    for (const std::string_view file : {old, std::string_view(*back)}) {
      std::fprintf(stderr, "%s:\n",
                   file.data() == old.data() ? "before" : "after");
      for (const std::string& item : persons_view(file)) {
        std::fprintf(stderr, "  %s\n", item.c_str());
      }
    }
  }
  FUZZ_CHECK(persons_view(old) == persons_view(*back));
}

// A fresh folder for the files of one input, removed with them after it.
class ScratchFolder {
 public:
  ScratchFolder()
      : path_(
            (std::filesystem::temp_directory_path() / "mkromcalls_fuzz.XXXXXX")
                .string()) {
    if (mkdtemp(path_.data()) == nullptr) std::abort();
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() { std::filesystem::remove_all(path_); }

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// With `once` on disk as romcalls.h and the list it was made from again:
// --keep-notes leaves the file untouched, and --check calls it up to date,
// exactly when the conversion gives the same bytes (`same`).
void check_on_disk(const std::string& once, std::string_view list, bool same) {
  using mkromcalls::ReplacementFile;
  const ScratchFolder folder;
  const std::string path = folder.path() + "/romcalls.h";
  for (const ReplacementFile::Purpose purpose :
       {ReplacementFile::Purpose::kCompare,
        ReplacementFile::Purpose::kReplace}) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << once;
    ReplacementFile file;
    FUZZ_CHECK(file.open(path.c_str(), purpose) ==
               ReplacementFile::Found::kFile);
    const std::unique_ptr<mkromcalls::OldNotes> notes =
        mkromcalls::OldNotes::read(file.current());
    FUZZ_CHECK(notes != nullptr && file.start());
    mkromcalls::MemorySource source(list);
    mkromcalls::ChangeReport report;
    const mkromcalls::ConversionResult result =
        mkromcalls::convert(source, file, nullptr, notes.get(), &report);
    FUZZ_CHECK(!result.write_failed && !result.read_failed);
    FUZZ_CHECK(file.up_to_date() == same);
    if (same) FUZZ_CHECK(!report.any());
    // Only a file that is the same is committed: a replacement syncs.
    if (purpose == ReplacementFile::Purpose::kReplace && same) {
      FUZZ_CHECK(file.commit() == ReplacementFile::Outcome::kUnchanged);
    }
  }
}

// With `lf`, a new version with LF line ends, on disk as romcalls.h and the
// list it was made from: --check's comparison, through the sink that
// writes LF, calls it up to date.
void check_lf_copy_on_disk(const std::string& lf, std::string_view list) {
  using mkromcalls::ReplacementFile;
  const ScratchFolder folder;
  const std::string path = folder.path() + "/romcalls.h";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << lf;
  ReplacementFile file;
  FUZZ_CHECK(file.open(path.c_str(), ReplacementFile::Purpose::kCompare) ==
             ReplacementFile::Found::kFile);
  FUZZ_CHECK(mkromcalls::line_ends_of(lf) == mkromcalls::LineEnds::kLf);
  const std::unique_ptr<mkromcalls::OldNotes> notes =
      mkromcalls::OldNotes::read(file.current());
  FUZZ_CHECK(notes != nullptr && file.start());
  mkromcalls::MemorySource source(list);
  mkromcalls::LfSink lf_only(file);
  const mkromcalls::ConversionResult result =
      mkromcalls::convert(source, lf_only, nullptr, notes.get(), nullptr);
  FUZZ_CHECK(!result.write_failed && !result.read_failed);
  FUZZ_CHECK(file.up_to_date());
}

// A small generator of choices, seeded by the input, so that each input
// adds its own lines in its own places.
class Choices {
 public:
  explicit Choices(std::string_view bytes) {
    for (const char byte : bytes) {
      state_ = (state_ ^ static_cast<unsigned char>(byte)) * 1099511628211u;
    }
  }
  // A number below `count`.
  std::size_t below(std::size_t count) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::size_t>((state_ >> 33) % count);
  }

 private:
  std::uint64_t state_ = 14695981039346656037u;
};

// True when `line` is one of the tool's own lines of a fresh file, as it
// writes them, that a comment may follow: a separator, a fixed line of the
// header, the size equate, an equate.
bool takes_a_comment(std::string_view line) {
  namespace format = mkromcalls::include_format;
  if (line == format::kSeparatorLine || line == format::kTitleLine ||
      line == format::kCreditLine) {
    return true;
  }
  for (const std::string_view fixed : format::kHeaderLines) {
    if (line == fixed) return true;
  }
  if (line.rfind(format::kSizeEquate, 0) == 0) return true;
  for (const format::EquateForm& form : format::kEquateForms) {
    if (line.rfind(form.prefix, 0) == 0 &&
        line.find(format::kEquateValue) != std::string_view::npos &&
        line.find(';') == std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// `once`, a new version that is its own fixed point, as a person may have
// added to it: lines of their own between lines, comments after the
// tool's own lines, trailing blanks stripped from the template's lines.
// Before the header's title only comment and empty lines may stand.
std::string with_additions(const std::string& once, Choices& choices) {
  namespace format = mkromcalls::include_format;
  static const char* const kLines[] = {"; a note of mine", "", "MY_VALUE equ 5",
                                       ";; see the manual", "\t; indented"};
  static const char* const kComments[] = {" ; mine", "\t;mine", "   ;  x y",
                                          ";z"};
  std::string added;
  // Only comments and empty lines come before the header, which opens at
  // the last separator before the title; a person's text before it may
  // hold lines like either.
  bool after_separator = false;
  bool titled = false;
  for (const std::string_view line : support::lines_of(once)) {
    std::string text(line);
    if (!titled) {
      if (after_separator && line == format::kTitleLine) titled = true;
      if (mkromcalls::include_lines::separator_addition(line)) {
        after_separator = true;
      }
    }
    if (takes_a_comment(line) && choices.below(4) == 0) {
      text += kComments[choices.below(std::size(kComments))];
    }
    if (choices.below(4) == 0) {
      while (!text.empty() && text.back() == ' ') text.pop_back();
    }
    added += text + "\r\n";
    if (choices.below(5) == 0) {
      const std::string_view mine = kLines[choices.below(titled ? 5 : 2)];
      added += std::string(mine) + "\r\n";
    }
  }
  return added;
}

// What --check --diff does with `old` on disk and `list`: the check,
// which compares only, writes nothing and leaves the folder as it was; and
// the hunks it shows, applied to the old file, give `once`, the new
// version, byte for byte.
void check_diff(std::string_view old, std::string_view list,
                const std::string& once) {
  using mkromcalls::ReplacementFile;
  {
    const ScratchFolder folder;
    const std::string path = folder.path() + "/romcalls.h";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << old;
    ReplacementFile file;
    FUZZ_CHECK(file.open(path.c_str(), ReplacementFile::Purpose::kCompare) ==
               ReplacementFile::Found::kFile);
    const std::unique_ptr<mkromcalls::OldNotes> notes =
        mkromcalls::OldNotes::read(file.current());
    FUZZ_CHECK(notes != nullptr && file.start());
    mkromcalls::MemorySource source(list);
    mkromcalls::convert(source, file, nullptr, notes.get(), nullptr);
    std::size_t names = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(folder.path())) {
      (void)entry;
      ++names;
    }
    FUZZ_CHECK(names == 1);
    std::ifstream in(path, std::ios::binary);
    FUZZ_CHECK(std::string(std::istreambuf_iterator<char>(in), {}) == old);
  }
  const std::vector<std::string_view> old_lines = mkromcalls::text_lines(old);
  const std::vector<mkromcalls::DiffHunk> hunks =
      mkromcalls::diff_hunks(old_lines, mkromcalls::text_lines(once));
  std::string made;
  std::size_t next = 0;
  for (const mkromcalls::DiffHunk& hunk : hunks) {
    FUZZ_CHECK(hunk.old_start >= next &&
               hunk.old_start + hunk.old_count <= old_lines.size());
    for (; next < hunk.old_start; ++next) made += old_lines[next];
    std::size_t old_seen = 0;
    std::size_t new_seen = 0;
    for (const mkromcalls::DiffLine& line : hunk.lines) {
      if (line.kind != '+') {
        // The hunk's old side is the old file's lines, in order.
        FUZZ_CHECK(line.text == old_lines[hunk.old_start + old_seen]);
        ++old_seen;
      }
      if (line.kind != '-') {
        made += line.text;
        ++new_seen;
      }
    }
    FUZZ_CHECK(old_seen == hunk.old_count && new_seen == hunk.new_count);
    next = hunk.old_start + hunk.old_count;
  }
  for (; next < old_lines.size(); ++next) made += old_lines[next];
  FUZZ_CHECK(made == once);
  FUZZ_CHECK(hunks.empty() == (old == once));
  // What --diff prints, passing over the lines alike at both ends in
  // place, is the same.
  FUZZ_CHECK(
      mkromcalls::unified_diff("a", "b", hunks) ==
      mkromcalls::unified_diff("a", "b", mkromcalls::diff_texts(old, once)));
}

// Checks that each line a person may have written in `from`, and each
// comment on one of the tool's lines there, stands in `in`: as it is, with
// the kept section's mark put on or taken off, or with the name its
// "; Function : " line gives changed from `old_name` to `new_name` (where
// they are given).
void check_persons_lines_stand(std::string_view from, const std::string& in,
                               std::string_view old_name = {},
                               std::string_view new_name = {}) {
  namespace format = mkromcalls::include_format;
  std::unordered_set<std::string_view> lines;
  for (const std::string_view line : support::lines_of(in)) lines.insert(line);
  const auto is_line = [&lines](const std::string& line) {
    return lines.count(line) != 0;
  };
  const auto stands = [&](std::string_view line) {
    const std::string text(line);
    if (is_line(text) || is_line(";|" + text)) return true;
    if (text.rfind(";|", 0) == 0) {
      const std::string unmarked = text.substr(2);
      if (is_line(unmarked)) return true;
      // A comment that the kept section holds as a line goes back onto its
      // line of the tool's.
      if (unmarked.rfind(';', 0) == 0 &&
          in.find(unmarked) != std::string::npos) {
        return true;
      }
    }
    if (old_name.empty()) return false;
    const std::string function = std::string(format::kFunctionStart);
    for (const std::string& start : {function, ";|" + function}) {
      if (text.rfind(start + std::string(old_name), 0) == 0) {
        const std::string renamed = function + std::string(new_name) +
                                    text.substr(start.size() + old_name.size());
        if (is_line(renamed)) return true;
      }
    }
    return false;
  };
  const std::vector<std::string_view> from_lines = file_lines(from);
  const std::vector<bool> in_credit_place = credit_places(from_lines);
  for (std::size_t at = 0; at < from_lines.size(); ++at) {
    const std::string_view line = from_lines[at];
    if (trim(line).empty() || trim(line).substr(0, 2) == ";@") continue;
    std::string_view comment;
    if (is_tool_line(line, in_credit_place[at])) {
      if (is_tools_own(line, comment, in_credit_place[at]) &&
          !comment.empty()) {
        // Two comments of one line of the tool's may come onto one: each
        // piece between semicolons stands.
        for (std::size_t start = 0; start < comment.size();) {
          std::size_t end = comment.find(';', start + 1);
          if (end == std::string_view::npos) end = comment.size();
          const std::string_view piece =
              trim(comment.substr(start, end - start));
          FUZZ_CHECK(in.find(piece) != std::string::npos);
          start = end;
        }
      }
      continue;
    }
    if (!stands(line)) {
      std::fprintf(stderr, "not found: \"%.*s\"\n",
                   static_cast<int>(line.size()), line.data());
    }
    FUZZ_CHECK(stands(line));
  }
}

// How many sets of notes the kept section of `file`, a new version for
// `list`, holds under `name`, as the reader finds them (a line of notes in
// a block may read like a set's name).
std::size_t kept_sets_of(const std::string& file, std::string_view list,
                         std::string_view name) {
  const std::unique_ptr<mkromcalls::OldNotes> notes =
      mkromcalls::OldNotes::read(file);
  FUZZ_CHECK(notes != nullptr);
  convert_keeping(list, *notes);
  mkromcalls::KeptSection section(notes->parts(), notes->arena());
  std::size_t count = 0;
  for (const mkromcalls::KeptNotes& kept : section.notes_left_over()) {
    if (kept.marked && kept.name == name) ++count;
  }
  return count;
}

// A rename the input chooses: an old name of the old file to a name of
// the list, made where it can be. Then nothing stale stays, no note is
// lost against the run without it (the notes only move from the kept
// section to the new name's block), none is also kept under the old name,
// and a second run without it changes nothing.
void check_renamed(std::string_view old, std::string_view list,
                   const std::string& once, const std::string& plain,
                   mkromcalls::OldNotes& read, Choices& choices) {
  const std::unique_ptr<mkromcalls::OldNotes> old_names =
      mkromcalls::OldNotes::read(old);
  const std::unique_ptr<mkromcalls::OldNotes> new_names =
      mkromcalls::OldNotes::read(plain);
  FUZZ_CHECK(old_names != nullptr && new_names != nullptr);
  const std::vector<std::string_view> olds =
      mkromcalls::NotesLookup(*old_names).names();
  const std::vector<std::string_view> news =
      mkromcalls::NotesLookup(*new_names).names();
  if (olds.empty() || news.empty()) return;
  const mkromcalls::Rename rename = {olds[choices.below(olds.size())],
                                     news[choices.below(news.size())]};
  if (rename.old_name == rename.new_name) return;
  const std::unique_ptr<mkromcalls::OldNotes> notes =
      mkromcalls::OldNotes::read(old);
  mkromcalls::Renames renames(*notes, {&rename, 1});
  notes->add_step(renames);
  const std::string renamed = convert_keeping(list, *notes);
  if (renames.refused()) return;
  FUZZ_CHECK(support::tool_definitions_in(renamed) ==
             support::tool_definitions_in(plain));
  if (read.text_holds_markers()) return;
  check_persons_lines_stand(once, renamed, rename.old_name, rename.new_name);
  const std::size_t kept_before = kept_sets_of(once, list, rename.old_name);
  FUZZ_CHECK(kept_before == 0 ||
             kept_sets_of(renamed, list, rename.old_name) < kept_before);
  FUZZ_CHECK(keep(renamed, list) == renamed);
}

// Notes taken from another file: from the file itself, nothing changes;
// into the plain file from the old one, nothing stale stays, nothing is
// taken that the old file did not hold, and taking again changes
// nothing.
void check_notes_from(std::string_view old, std::string_view list,
                      const std::string& once, const std::string& plain,
                      mkromcalls::OldNotes& read) {
  const auto filled = [&list](std::string_view here, std::string_view there) {
    const std::unique_ptr<mkromcalls::OldNotes> here_notes =
        mkromcalls::OldNotes::read(here);
    const std::unique_ptr<mkromcalls::OldNotes> there_notes =
        mkromcalls::OldNotes::read(there);
    FUZZ_CHECK(here_notes != nullptr && there_notes != nullptr);
    there_notes->read_to_end();
    mkromcalls::NotesFromOther from_there(*there_notes);
    here_notes->add_step(from_there);
    return convert_keeping(list, *here_notes);
  };
  if (read.text_holds_markers()) return;
  if (keep(once, list) == once) FUZZ_CHECK(filled(once, once) == once);
  const std::string taken = filled(plain, old);
  FUZZ_CHECK(support::tool_definitions_in(taken) ==
             support::tool_definitions_in(plain));
  check_persons_lines_stand(taken, std::string(old));
  FUZZ_CHECK(filled(taken, old) == taken);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find(kSplit);
  const std::string_view list = split == std::string_view::npos
                                    ? bytes
                                    : bytes.substr(split + kSplit.size());
  std::string plain;
  mkromcalls::convert_in_memory(list, plain);
  const std::string old = split == std::string_view::npos
                              ? plain
                              : std::string(bytes.substr(0, split));

  // The plain run's look: a file taken for the tool's own as it wrote it
  // holds nothing of a person's, and the tool's own is taken so, whole or
  // in pieces.
  {
    constexpr mkromcalls::FreshCheckPieces kPieces = {3, 1, 8192};
    const mkromcalls::MemoryAtOffsets old_bytes(old);
    if (mkromcalls::check_fresh(old_bytes, kPieces) ==
        mkromcalls::Freshness::kFresh) {
      mkromcalls::MemorySource source(old);
      FUZZ_CHECK(mkromcalls::look_for_notes(source) ==
                 mkromcalls::NotesFound::kNothing);
    }
    if (!plain.empty()) {
      const mkromcalls::MemoryAtOffsets plain_bytes(plain);
      FUZZ_CHECK(mkromcalls::check_fresh(plain_bytes, kPieces) ==
                 mkromcalls::Freshness::kFresh);
    }
  }
  const std::unique_ptr<mkromcalls::OldNotes> read =
      mkromcalls::OldNotes::read(old);
  if (!read) {
    // Only a file the tool wrote is read, and the tool's own always is.
    FUZZ_CHECK(old != plain || plain.empty());
    return 0;
  }
  const std::optional<std::string> once = keep(old, list);
  FUZZ_CHECK(once.has_value());
  if (plain.empty()) {
    FUZZ_CHECK(once->empty());  // no key, no size: nothing written
    return 0;
  }
  if (old == plain) FUZZ_CHECK(*once == plain);
  check_read_otherwise(old, list, *once, *read);

  // Every line ends in CR LF, and no CR stands alone.
  for (std::size_t at = 0; at < once->size(); ++at) {
    if ((*once)[at] == '\n') FUZZ_CHECK(at > 0 && (*once)[at - 1] == '\r');
    if ((*once)[at] == '\r') {
      FUZZ_CHECK(at + 1 < once->size() && (*once)[at + 1] == '\n');
    }
  }
  FUZZ_CHECK(once->size() >= 2 && once->substr(once->size() - 2) == "\r\n");

  // Nothing stale stays live: read as the assembler reads it, the new file
  // defines the tool's symbols exactly as the plain run does.
  FUZZ_CHECK(support::tool_definitions_in(*once) ==
             support::tool_definitions_in(plain));

  check_no_line_lost(old, *once);
  check_diff(old, list, *once);

  // A second run with the same list changes nothing, unless the person's
  // own text held the tool's separator line or kept section heading, and
  // so could join new blocks or open the section early.
  const std::optional<std::string> twice = keep(*once, list);
  FUZZ_CHECK(twice.has_value());
  if (!read->text_holds_markers()) FUZZ_CHECK(*twice == *once);
  check_on_disk(*once, list, *twice == *once);

  // A fixed point is up to date as a team's checkout and a person leave
  // it: with LF line ends, and with what a person may add.
  if (*twice == *once) {
    const std::string lf = mkromcalls::without_carriage_returns(*once);
    FUZZ_CHECK(keep(lf, list) == *once);
    check_lf_copy_on_disk(lf, list);
    Choices choices(bytes);
    const std::string added = with_additions(*once, choices);
    const std::optional<std::string> kept = keep(added, list);
    if (!kept || *kept != added) {
      // Written whole: a person's lines may hold NUL bytes.
      const std::string shown = "with additions:\n" + added + "\nkept as:\n" +
                                (kept ? *kept : std::string("(refused)")) +
                                "\n";
      std::fwrite(shown.data(), 1, shown.size(), stderr);
    }
    FUZZ_CHECK(kept.has_value() && *kept == added);
  }

  check_same_list_gives_the_file_back(old);
  Choices choices(bytes);
  check_renamed(old, list, *once, plain, *read, choices);
  check_notes_from(old, list, *once, plain, *read);
  return 0;
}

// An older include file and a new entry list through a conversion that
// keeps notes. The input is the old file, the line "@@@", and the list; an
// input without that line is a list whose old file is its own plain
// conversion. Whatever the bytes: the old file's reader ends, refusing or
// reading; the conversion then defines, as the assembler reads it, exactly
// what the plain run defines; it loses no line a person may have written,
// writes the plain bytes from an unedited file, is the same with the old
// file read a few bytes at a time or whole before the first entry, and is
// its own fixed point.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "assembler_view.h"
#include "byte_sources.h"
#include "fuzz_check.h"
#include "include_format.h"
#include "old_notes.h"
#include "run.h"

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

// The comment on one of the tool's own lines, which must survive though
// the line may go; "" when the line has none. False when `line` is none of
// the tool's own.
bool is_tools_own(std::string_view line, std::string_view& comment) {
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
  // A fixed line, or a Function line as the tool writes it.
  const std::string bare = without_blanks(text);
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
  for (const std::string_view line : old_lines) {
    if (trim(line).empty()) continue;  // the tool's empty lines may go
    std::string_view comment;
    if (is_tools_own(line, comment)) {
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

  // A second run with the same list changes nothing, unless the person's
  // own text held the tool's separator line or kept section heading, and
  // so could join new blocks or open the section early.
  const std::optional<std::string> twice = keep(*once, list);
  FUZZ_CHECK(twice.has_value());
  if (!read->text_holds_markers()) FUZZ_CHECK(*twice == *once);
  return 0;
}

// The include file's lines read by what they mean, as its assembler reads
// them: white space is any run of spaces and tabs, `equ` may have any case,
// white space at either end of a line never matters, and a `;` comment may
// follow any line of the tool's. What a person changed in those ways leaves
// a line what it was.
#ifndef MKROMCALLS_FORMAT_INCLUDE_LINES_H_
#define MKROMCALLS_FORMAT_INCLUDE_LINES_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/include_format.h"

namespace mkromcalls::include_lines {

/// True for the bytes of white space within a line: blank and tab.
constexpr bool is_blank(char byte) { return byte == ' ' || byte == '\t'; }

/// `line` without the white space at its start and its end.
std::string_view trimmed(std::string_view line);

/// True when the two are the same but for white space, as the assembler
/// reads a line: the same words (runs of bytes other than blanks and tabs),
/// with white space between the same ones, however much of it and of
/// whichever kind; white space at either end never counts. The one rule
/// of the reader: a line says a fixed text of the tool's (`says`), and a
/// line of the template is as the tool wrote it, by it.
bool same_but_white_space(std::string_view a, std::string_view b);

/// True when `line` is empty but for white space.
bool is_empty(std::string_view line);

/// Takes the first CR LF line off `text` and returns it without its line
/// end; all of `text` when it holds no LF.
inline std::string_view take_line(std::string_view& text) {
  const std::size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end - 1);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

/// True when `line` says what the fixed text `fixed` says: the same but for
/// white space (see `same_but_white_space`), perhaps followed by a `;`
/// comment, which goes into `comment` (trimmed; empty when there is none).
bool says(std::string_view line, std::string_view fixed,
          std::string_view& comment);

/// What a person added to a line of the tool's that says `fixed`: the bytes
/// after its text, as they stand (the white space before the `;` comment
/// and after it included), or empty when only white space follows; nothing
/// when `line` does not say `fixed`.
std::optional<std::string_view> addition_after(std::string_view line,
                                               std::string_view fixed);

/// One of an entry's three equates, as the tool writes them and as a
/// person may have changed them.
struct Equate {
  std::size_t form = 0;      ///< which of include_format::kEquateForms
  std::string_view name;     ///< the entry's name, after the prefix
  std::string_view value;    ///< what it is set to, up to any comment
  std::string_view comment;  ///< from its `;`, trimmed; empty when none
  /// The bytes after the value as they stand, white space before the `;`
  /// included, where there is a comment; empty when none.
  std::string_view addition;
};

/// The equate `line` is: a name under one of the three prefixes, `equ` in
/// any case, a value, and perhaps a comment; nothing when it is none.
std::optional<Equate> read_equate(std::string_view line);

/// The call number an equate's `value` gives, `_ROM_CALL_` and one to eight
/// hexadecimal digits; nothing when it is no such value.
std::optional<std::uint32_t> call_number_in(std::string_view value);

/// The header's size equate, `JUMP_TABLE_SIZE equ N` and the comment the
/// tool gives it, the size in hexadecimal.
struct SizeEquate {
  /// The size, when the equate's value is a number the tool could have
  /// written.
  std::optional<std::int32_t> size;
  /// What a person added to the line, as it stands: after the tool's own
  /// comment (a `;` and the size in hexadecimal) where that is there,
  /// otherwise after the value, white space included; empty when nothing.
  std::string_view addition;
  /// The line is the one the tool writes for `size`, but for `addition`.
  bool as_written = false;
};

/// The size equate `line` is; nothing when it is none.
std::optional<SizeEquate> read_size_equate(std::string_view line);

/// `name` without one of the equates' prefixes (doorsos::NAME), as an
/// editor hands over the word under the cursor; `name` when it has none.
std::string_view without_prefix(std::string_view name);

/// The name in the `; Function : NAME (` line of an entry's comment block;
/// nothing when `line` is not that line.
std::optional<std::string_view> function_name(std::string_view line);

/// True when `line` is the separator line, perhaps followed by a comment,
/// which goes into `comment` (empty when there is none).
bool is_separator(std::string_view line, std::string_view& comment);
/// What a person added to a separator line (see `addition_after`); nothing
/// when `line` is none.
std::optional<std::string_view> separator_addition(std::string_view line);
/// The same, when the comment does not matter.
bool is_separator(std::string_view line);

/// True when `line` is the `; Function :` line the tool writes for `name`
/// to be filled in, but for white space.
inline bool is_fresh_function_line(std::string_view line,
                                   std::string_view name);

/// True when `line` is the template's line `expected` but for white space.
inline bool is_template_line(std::string_view line, std::string_view expected);

/// True when the CR LF lines `notes` are the ones the tool writes for
/// `name` to be filled in, but for white space: notes with nothing to keep.
bool is_fresh_template(std::string_view notes, std::string_view name);

/// True when `line` has the form of the header's credit line, whoever built
/// the tool that wrote it: `;`, white space, a name, white space, `-`,
/// white space, an address.
bool is_credit_form(std::string_view line);

/// True when `line`, read as the assembler reads it (text from its first
/// `;` on is a comment), defines one of the tool's symbols:
/// JUMP_TABLE_SIZE, or any name under one of the three prefixes.
bool defines_tool_symbol(std::string_view line);

/// True for the bytes a name may hold where the assembler reads it in an
/// expression: those of identifiers, and any byte past ASCII.
bool is_name_byte(char byte);

/// The entry names that `line`, read as the assembler reads it, uses under
/// one of the three prefixes (`MY equ doorsos::Name+4` uses Name), in
/// order; none in a comment.
std::vector<std::string_view> names_used(std::string_view line);

/// True when the CR LF lines `notes` are, byte for byte, the ones the tool
/// writes for `name` to be filled in.
bool is_exact_template(std::string_view notes, std::string_view name);

// Most lines asked about are as the tool wrote them, or filled in: those
// are told here, in the caller, before the slower reading by meaning.

namespace detail {
bool is_function_line_but_for_white_space(std::string_view line,
                                          std::string_view name);
// The last byte of `text` that is not white space, or 0.
inline char last_non_blank(std::string_view text) {
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text.empty() ? '\0' : text.back();
}
}  // namespace detail

inline bool is_fresh_function_line(std::string_view line,
                                   std::string_view name) {
  constexpr std::string_view kStart = include_format::kFunctionStart;
  constexpr std::string_view kEnd = include_format::kFunctionEnd;
  const bool as_written =
      line.size() == kStart.size() + name.size() + kEnd.size() &&
      line.substr(0, kStart.size()) == kStart &&
      line.substr(kStart.size(), name.size()) == name &&
      line.substr(kStart.size() + name.size()) == kEnd;
  return as_written || detail::is_function_line_but_for_white_space(line, name);
}

inline bool is_template_line(std::string_view line, std::string_view expected) {
  // Filled-in lines, most of those asked about, end otherwise.
  return line == expected ||
         (detail::last_non_blank(line) == detail::last_non_blank(expected) &&
          same_but_white_space(line, expected));
}

}  // namespace mkromcalls::include_lines

#endif  // MKROMCALLS_FORMAT_INCLUDE_LINES_H_

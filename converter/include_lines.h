// The include file's lines read by what they mean, as its assembler reads
// them: white space is any run of spaces and tabs, `equ` may have any case,
// white space at either end of a line never matters, and a `;` comment may
// follow any line of the tool's. What a person changed in those ways leaves
// a line what it was.
#ifndef MKROMCALLS_INCLUDE_LINES_H_
#define MKROMCALLS_INCLUDE_LINES_H_

#include <cstddef>
#include <optional>
#include <string_view>

namespace mkromcalls::include_lines {

/// True for the bytes of white space within a line: blank and tab.
constexpr bool is_blank(char byte) { return byte == ' ' || byte == '\t'; }

/// `line` without the white space at its start and its end.
std::string_view trimmed(std::string_view line);

/// True when the two lines differ in white space only: where it stands and
/// how much of it there is, none included.
bool same_but_white_space(std::string_view a, std::string_view b);

/// True when `line` says what the fixed text `fixed` says: the same bytes,
/// with any run of white space where `fixed` has one, perhaps indented, and
/// perhaps followed by a `;` comment, which goes into `comment` (trimmed;
/// empty when there is none).
bool says(std::string_view line, std::string_view fixed,
          std::string_view& comment);

/// One of an entry's three equates, as the tool writes them and as a
/// person may have changed them.
struct Equate {
  std::size_t form = 0;      ///< which of include_format::kEquateForms
  std::string_view name;     ///< the entry's name, after the prefix
  std::string_view comment;  ///< from its `;`, trimmed; empty when none
};

/// The equate `line` is: a name under one of the three prefixes, `equ` in
/// any case, a value, and perhaps a comment; nothing when it is none.
std::optional<Equate> read_equate(std::string_view line);

/// The header's size equate, `JUMP_TABLE_SIZE equ N` and the comment the
/// tool gives it, the size in hexadecimal.
struct SizeEquate {
  /// What a person added to the comment, from its `;`; empty when nothing.
  std::string_view comment;
};

/// The size equate `line` is; nothing when it is none.
std::optional<SizeEquate> read_size_equate(std::string_view line);

/// The name in the `; Function : NAME (` line of an entry's comment block;
/// nothing when `line` is not that line.
std::optional<std::string_view> function_name(std::string_view line);

/// True when `line`, read as the assembler reads it (text from its first
/// `;` on is a comment), defines one of the tool's symbols:
/// JUMP_TABLE_SIZE, or any name under one of the three prefixes.
bool defines_tool_symbol(std::string_view line);

}  // namespace mkromcalls::include_lines

#endif  // MKROMCALLS_INCLUDE_LINES_H_

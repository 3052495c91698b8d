#include "format/include_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "format/include_format.h"

namespace mkromcalls::include_lines {

namespace {

namespace format = include_format;

constexpr std::string_view kEqu = "equ";
constexpr std::string_view kSizeName = "JUMP_TABLE_SIZE";

std::string_view skip_blanks(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && is_blank(text[start])) ++start;
  return text.substr(start);
}

// Takes the next word (a run of bytes that are not blanks) off `rest`.
std::string_view next_word(std::string_view& rest) {
  rest = skip_blanks(rest);
  std::size_t end = 0;
  while (end < rest.size() && !is_blank(rest[end])) ++end;
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

bool is_equ(std::string_view word) {
  if (word.size() != kEqu.size()) return false;
  for (std::size_t at = 0; at < word.size(); ++at) {
    if ((word[at] | 0x20) != kEqu[at]) return false;
  }
  return true;
}

// The comment that ends a line whose words up to `rest` were read: from
// a `;` that opens `value` or follows it. False when something else
// follows: then the line is not the one it looked like.
bool comment_after(std::string_view value, std::string_view rest,
                   std::string_view& comment) {
  const std::size_t semicolon = value.find(';');
  if (semicolon != std::string_view::npos) {
    // `value` lies within the line, and `rest` runs on to its end.
    comment = trimmed(std::string_view(
        value.data() + semicolon,
        static_cast<std::size_t>(rest.data() + rest.size() - value.data()) -
            semicolon));
    return true;
  }
  rest = skip_blanks(rest);
  if (!rest.empty() && rest.front() != ';') return false;
  comment = trimmed(rest);
  return true;
}

// The value of an equate and the comment after it: the third word up to
// any `;`. False when there is no value, or something else follows.
bool read_value(std::string_view& rest, std::string_view& value,
                std::string_view& comment) {
  const std::string_view word = next_word(rest);
  if (word.empty() || word.front() == ';') return false;
  value = word.substr(0, word.find(';'));
  return comment_after(word, rest, comment);
}

// The lower-case hexadecimal digits the tool writes for a size given in
// signed decimal; empty when `decimal` is no such number.
std::string_view hexadecimal_of(std::string_view decimal, char (&digits)[9]) {
  const bool negative = !decimal.empty() && decimal.front() == '-';
  if (negative) decimal.remove_prefix(1);
  if (decimal.empty() || decimal.size() > 10) return {};
  std::uint64_t magnitude = 0;
  for (const char digit : decimal) {
    if (digit < '0' || digit > '9') return {};
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(digit - '0');
  }
  auto value = static_cast<std::uint32_t>(magnitude);
  if (negative) value = 0u - value;
  std::size_t start = sizeof digits;
  do {
    digits[--start] = "0123456789abcdef"[value & 0xFu];
    value >>= 4;
  } while (value != 0);
  return {digits + start, sizeof digits - start};
}

// The signed 32-bit number that `decimal` holds, which hexadecimal_of has
// found to be a number of at most ten digits: as the tool wrote it, or
// reduced as the scanner reduces it.
std::int32_t signed_value_of(std::string_view decimal) {
  const bool negative = decimal.front() == '-';
  if (negative) decimal.remove_prefix(1);
  std::uint64_t magnitude = 0;
  for (const char digit : decimal) {
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(digit - '0');
  }
  auto value = static_cast<std::uint32_t>(magnitude);
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::string_view trimmed(std::string_view line) {
  line = skip_blanks(line);
  while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
  return line;
}

bool is_empty(std::string_view line) { return trimmed(line).empty(); }

namespace {

// Where the words of `fixed` end in `line`, when `line` holds them first,
// but for white space (see `same_but_white_space`): the place after its
// last byte of them; nothing when it holds others.
std::optional<std::size_t> end_of_same_words(std::string_view line,
                                             std::string_view fixed) {
  fixed = trimmed(fixed);
  std::size_t at = line.size() - skip_blanks(line).size();
  for (std::size_t expected = 0; expected < fixed.size();) {
    if (is_blank(fixed[expected])) {
      // A run of white space for a run of white space.
      if (at == line.size() || !is_blank(line[at])) return std::nullopt;
      while (is_blank(fixed[expected])) ++expected;
      while (at < line.size() && is_blank(line[at])) ++at;
      continue;
    }
    if (at == line.size() || line[at] != fixed[expected]) return std::nullopt;
    ++at;
    ++expected;
  }
  return at;
}

// Where the text that says `fixed` ends in `line`, when it says it: the
// rest of the line must then be white space or a comment.
std::optional<std::size_t> end_of_saying(std::string_view line,
                                         std::string_view fixed) {
  const std::optional<std::size_t> end = end_of_same_words(line, fixed);
  if (!end) return std::nullopt;
  const std::string_view rest = skip_blanks(line.substr(*end));
  if (!rest.empty() && rest.front() != ';') return std::nullopt;
  return end;
}

// The bytes from `at` to the end of `line` where they hold a comment.
std::string_view addition_from(std::string_view line, std::size_t at) {
  const std::string_view rest = line.substr(at);
  return skip_blanks(rest).empty() ? std::string_view() : rest;
}

}  // namespace

bool same_but_white_space(std::string_view a, std::string_view b) {
  const std::optional<std::size_t> end = end_of_same_words(a, b);
  return end && skip_blanks(a.substr(*end)).empty();
}

bool says(std::string_view line, std::string_view fixed,
          std::string_view& comment) {
  comment = {};
  const std::optional<std::size_t> end = end_of_saying(line, fixed);
  if (!end) return false;
  comment = trimmed(line.substr(*end));
  return true;
}

std::optional<std::string_view> addition_after(std::string_view line,
                                               std::string_view fixed) {
  const std::optional<std::size_t> end = end_of_saying(line, fixed);
  if (!end) return std::nullopt;
  return addition_from(line, *end);
}

namespace {

// The equate of form `kForm` as the tool writes it, which nearly every
// equate of a file is: prefix, name, the pad, kEquateValue and upper-case
// hexadecimal digits. Read from both ends, so that the name is passed over
// once; the fixed texts are compared with sizes known here, in place.
template <std::size_t kForm>
std::optional<Equate> read_tools_own_equate_of(std::string_view line) {
  constexpr std::string_view kPrefix = format::kEquateForms[kForm].prefix;
  constexpr std::string_view kPad = format::kEquateForms[kForm].pad;
  constexpr std::string_view kValue = format::kEquateValue;
  constexpr std::size_t kFixed = kPad.size() + kValue.size();
  std::size_t end = line.size();
  while (end > 0 && end + 8 > line.size() &&
         ((line[end - 1] >= '0' && line[end - 1] <= '9') ||
          (line[end - 1] >= 'A' && line[end - 1] <= 'F'))) {
    --end;
  }
  if (end == line.size() || end < kPrefix.size() + 1 + kFixed ||
      std::memcmp(line.data(), kPrefix.data(), kPrefix.size()) != 0 ||
      std::memcmp(line.data() + end - kFixed, kPad.data(), kPad.size()) != 0 ||
      std::memcmp(line.data() + end - kValue.size(), kValue.data(),
                  kValue.size()) != 0) {
    return std::nullopt;
  }
  const std::string_view name =
      line.substr(kPrefix.size(), end - kFixed - kPrefix.size());
  if (std::memchr(name.data(), ' ', name.size()) != nullptr ||
      std::memchr(name.data(), '\t', name.size()) != nullptr) {
    return std::nullopt;
  }
  const std::size_t value = end - format::kCallPrefix.size();
  return Equate{kForm, name, line.substr(value), {}, {}};
}

std::optional<Equate> read_tools_own_equate(std::string_view line) {
  switch (line.empty() ? '\0' : line.front()) {
    case 'd':
      return read_tools_own_equate_of<0>(line);
    case 't':
      return read_tools_own_equate_of<1>(line);
    case 'r':
      return read_tools_own_equate_of<2>(line);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Equate> read_equate(std::string_view line) {
  if (const std::optional<Equate> own = read_tools_own_equate(line)) {
    return own;
  }
  // A block's own empty line follows its equates.
  if (line.empty()) return std::nullopt;
  std::string_view rest = line;
  const std::string_view symbol = next_word(rest);
  Equate equate;
  bool found = false;
  for (; equate.form < std::size(format::kEquateForms); ++equate.form) {
    const std::string_view prefix = format::kEquateForms[equate.form].prefix;
    if (symbol.size() > prefix.size() &&
        symbol.substr(0, prefix.size()) == prefix) {
      equate.name = symbol.substr(prefix.size());
      found = true;
      break;
    }
  }
  if (!found || !is_equ(next_word(rest)) ||
      !read_value(rest, equate.value, equate.comment)) {
    return std::nullopt;
  }
  if (!equate.comment.empty()) {
    equate.addition = line.substr(static_cast<std::size_t>(
        equate.value.data() + equate.value.size() - line.data()));
  }
  return equate;
}

std::optional<std::uint32_t> call_number_in(std::string_view value) {
  constexpr std::size_t kMostDigits = 8;
  if (value.substr(0, format::kCallPrefix.size()) != format::kCallPrefix) {
    return std::nullopt;
  }
  const std::string_view digits = value.substr(format::kCallPrefix.size());
  if (digits.empty() || digits.size() > kMostDigits) return std::nullopt;
  std::uint32_t number = 0;
  for (const char digit : digits) {
    std::uint32_t nibble = 0;
    if (digit >= '0' && digit <= '9') {
      nibble = static_cast<std::uint32_t>(digit - '0');
    } else if ((digit | 0x20) >= 'a' && (digit | 0x20) <= 'f') {
      nibble = static_cast<std::uint32_t>((digit | 0x20) - 'a' + 10);
    } else {
      return std::nullopt;
    }
    number = number << 4 | nibble;
  }
  return number;
}

std::optional<SizeEquate> read_size_equate(std::string_view line) {
  std::string_view rest = line;
  if (next_word(rest) != kSizeName || !is_equ(next_word(rest))) {
    return std::nullopt;
  }
  const std::string_view value = next_word(rest);
  std::string_view comment;
  if (value.empty() || value.front() == ';' ||
      !comment_after(value, rest, comment)) {
    return std::nullopt;
  }
  // The tool's own comment is a `;` and the size in hexadecimal; a person
  // may have changed it, or added theirs after it.
  char digits[9];
  const std::string_view decimal = value.substr(0, value.find(';'));
  const std::string_view hexadecimal = hexadecimal_of(decimal, digits);
  SizeEquate size;
  if (!hexadecimal.empty()) size.size = signed_value_of(decimal);
  // Everything after the value, as it stands; the value may run into the
  // comment (`300;12c`).
  const std::size_t after_value =
      static_cast<std::size_t>(decimal.data() + decimal.size() - line.data());
  const std::string_view after = line.substr(after_value);
  const std::string_view own = skip_blanks(after);
  std::string_view addition = addition_from(line, after_value);
  if (!hexadecimal.empty() && own.size() > hexadecimal.size() &&
      own.front() == ';' && own.substr(1, hexadecimal.size()) == hexadecimal) {
    const std::size_t end_of_own = static_cast<std::size_t>(
        own.data() + 1 + hexadecimal.size() - line.data());
    // `;12cd` is no `;12c`: the tool's comment ends at a blank or a `;`.
    if (end_of_own == line.size() || is_blank(line[end_of_own]) ||
        line[end_of_own] == ';') {
      addition = line.substr(end_of_own);
      if (skip_blanks(addition).empty()) addition = {};
      std::string own_line(format::kSizeEquate);
      own_line += decimal;
      own_line += format::kSizeBetween;
      own_line += hexadecimal;
      size.as_written = line.substr(0, end_of_own) == own_line &&
                        decimal == std::to_string(*size.size);
    }
  }
  size.addition = addition;
  return size;
}

std::string_view without_prefix(std::string_view name) {
  for (const format::EquateForm& form : format::kEquateForms) {
    if (name.substr(0, form.prefix.size()) == form.prefix) {
      return name.substr(form.prefix.size());
    }
  }
  return name;
}

std::optional<std::string_view> function_name(std::string_view line) {
  // "; Function : NAME (", words and marks with any white space between.
  std::string_view rest = skip_blanks(line);
  const auto take = [&rest](std::string_view text) {
    if (rest.substr(0, text.size()) != text) return false;
    rest = skip_blanks(rest.substr(text.size()));
    return true;
  };
  if (!take(";") || !take("Function") || !take(":")) return std::nullopt;
  const std::string_view name = next_word(rest);
  rest = skip_blanks(rest);
  if (name.empty() || (!rest.empty() && rest.front() != '(')) {
    return std::nullopt;
  }
  return name;
}

bool is_credit_form(std::string_view line) {
  // ";", then words, of which one is a "-" alone, with words on both sides.
  std::string_view rest = trimmed(line);
  if (rest.size() < 2 || rest.front() != ';' || !is_blank(rest[1])) {
    return false;
  }
  rest.remove_prefix(1);
  bool before = false;
  bool dash = false;
  bool after = false;
  for (std::string_view word = next_word(rest); !word.empty();
       word = next_word(rest)) {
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

bool defines_tool_symbol(std::string_view line) {
  // Most lines asked about are comments, told at their first byte.
  if (line.empty() || line.front() == ';') return false;
  std::string_view rest = line.substr(0, line.find(';'));
  const std::string_view symbol = next_word(rest);
  if (!is_equ(next_word(rest)) || next_word(rest).empty() ||
      !next_word(rest).empty()) {
    return false;
  }
  if (symbol == kSizeName) return true;
  for (const format::EquateForm& form : format::kEquateForms) {
    if (symbol.substr(0, form.prefix.size()) == form.prefix) return true;
  }
  return false;
}

bool is_name_byte(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') ||
         (code >= '0' && code <= '9') || code == '_' || code == '.' ||
         code == '$' || code == '@' || code == '?' || code >= 0x80;
}

std::vector<std::string_view> names_used(std::string_view line) {
  std::vector<std::string_view> names;
  const std::string_view code = line.substr(0, line.find(';'));
  for (std::size_t at = 0; at < code.size(); ++at) {
    // A prefix begins a word: not within another name.
    if (at > 0 && is_name_byte(code[at - 1])) continue;
    for (const format::EquateForm& form : format::kEquateForms) {
      if (code.substr(at, form.prefix.size()) != form.prefix) continue;
      std::size_t end = at + form.prefix.size();
      while (end < code.size() && is_name_byte(code[end])) ++end;
      if (end > at + form.prefix.size()) {
        names.push_back(code.substr(at + form.prefix.size(),
                                    end - at - form.prefix.size()));
      }
      at = end - 1;
      break;
    }
  }
  return names;
}

bool is_exact_template(std::string_view notes, std::string_view name) {
  constexpr std::string_view kStart = format::kFunctionStart;
  constexpr std::string_view kEnd = format::kFunctionEnd;
  if (notes.size() < kStart.size() + name.size() + kEnd.size() + 2 ||
      notes.substr(0, kStart.size()) != kStart ||
      notes.substr(kStart.size(), name.size()) != name ||
      notes.substr(kStart.size() + name.size(), kEnd.size()) != kEnd ||
      notes.substr(kStart.size() + name.size() + kEnd.size(), 2) != "\r\n") {
    return false;
  }
  std::string_view rest =
      notes.substr(kStart.size() + name.size() + kEnd.size() + 2);
  for (const std::string_view line : format::kNoteTemplateTail) {
    if (rest.substr(0, line.size()) != line ||
        rest.substr(line.size(), 2) != "\r\n") {
      return false;
    }
    rest.remove_prefix(line.size() + 2);
  }
  return rest.empty();
}

bool is_separator(std::string_view line, std::string_view& comment) {
  if (line == format::kSeparatorLine) {
    comment = {};
    return true;
  }
  // White space and a comment only make it longer.
  return line.size() > format::kSeparatorLine.size() &&
         says(line, format::kSeparatorLine, comment);
}

std::optional<std::string_view> separator_addition(std::string_view line) {
  if (line == format::kSeparatorLine) return std::string_view();
  if (line.size() <= format::kSeparatorLine.size()) return std::nullopt;
  return addition_after(line, format::kSeparatorLine);
}

bool is_separator(std::string_view line) {
  std::string_view comment;
  return is_separator(line, comment);
}

namespace detail {

bool is_function_line_but_for_white_space(std::string_view line,
                                          std::string_view name) {
  std::string fresh(format::kFunctionStart);
  fresh += name;
  fresh += format::kFunctionEnd;
  return same_but_white_space(line, fresh);
}

}  // namespace detail

bool is_fresh_template(std::string_view notes, std::string_view name) {
  if (!is_fresh_function_line(take_line(notes), name)) return false;
  for (const std::string_view expected : format::kNoteTemplateTail) {
    if (notes.empty() || !is_template_line(take_line(notes), expected)) {
      return false;
    }
  }
  return notes.empty();
}

}  // namespace mkromcalls::include_lines

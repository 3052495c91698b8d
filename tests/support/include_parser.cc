/*
 * Checks a whole include file against one exact layout and turns it into a jump-table size and a
 * list of entries. The bytes are first cut into lines, then the line count is tested, and only
 * then are the header and each entry block matched line by line. That order matters, because the
 * header and block parsers index into the lines with no bounds check of their own. The first
 * mismatch ends the parse with a message in `error` and no result.
 */
#include "include_parser.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

namespace mkromcalls::testing_support {

namespace {

// Holds no line end, since it is compared with lines that split_lines has already stripped of CR
// LF.
const std::string_view kSeparator =
    ";--------------------------------------------------------------";

// Splits into lines at CR LF; false when a CR or LF stands alone, a byte 26
// occurs, or the last line has no line end.
bool split_lines(std::string_view bytes, std::vector<std::string_view>& lines,
                 std::string& error) {
  // Offset of the first byte of the line being read. The lines handed out are views into `bytes`,
  // so they last only as long as the caller's buffer.
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\x1a') {
      error = "byte 26 at " + std::to_string(i);
      return false;
    }
    if (c == '\n') {
      error = "LF without CR at " + std::to_string(i);
      return false;
    }
    if (c == '\r') {
      if (i + 1 == bytes.size() || bytes[i + 1] != '\n') {
        error = "CR without LF at " + std::to_string(i);
        return false;
      }
      lines.push_back(bytes.substr(start, i - start));
      // Steps over the LF too, so that it never reaches the lone-LF test. In "A\r\nB\r\n" the CR
      // at 1 sets `start` to 3, and the two increments of `i` also lead to 3.
      start = i + 2;
      ++i;
    }
  }
  // Empty input passes here with no lines; the line count in parse_include_file turns it down.
  if (start != bytes.size()) {
    error = "text after the last line end";
    return false;
  }
  return true;
}

// Cuts `prefix` off the front of `text`, or leaves `text` as it was and returns false, so calls
// can be chained with && to walk along a line.
bool consume(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// Hexadecimal with the fewest digits, in the given case, at most 32 bits.
bool parse_hex(std::string_view text, bool upper, std::uint32_t& value) {
  // Eight digits fill 32 bits exactly, so the sum below cannot overflow. "0" is accepted, "04" is
  // not.
  if (text.empty() || text.size() > 8 || (text.size() > 1 && text[0] == '0')) {
    return false;
  }
  value = 0;
  for (char c : text) {
    std::uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (upper && c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else if (!upper && c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else {
      return false;
    }
    value = value * 16 + digit;
  }
  return true;
}

// Signed decimal with the fewest digits, within 32 bits.
bool parse_decimal(std::string_view text, std::int32_t& value) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  // Ten digits are enough for 2147483647 and keep the 64-bit sum far from overflow. "-0" is
  // refused so that zero has one spelling.
  if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0') ||
      (negative && text == "0")) {
    return false;
  }
  std::int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
  }
  // The sign goes on before the range test, so -2147483648 passes and 2147483648 fails.
  const std::int64_t signed_value = negative ? -magnitude : magnitude;
  if (signed_value < INT32_MIN || signed_value > INT32_MAX) return false;
  value = static_cast<std::int32_t>(signed_value);
  return true;
}

bool parse_header(const std::vector<std::string_view>& lines,
                  std::int32_t& size, std::string& error) {
  const std::string_view fixed[] = {
      kSeparator,
      "; TI-92+ ROM Entry Points",
      ";",
      ";Created from the exec.inc file of Texas Instrument (c)",
      ";Can be used with Korvane or DoorsOS",
      ";",
  };
  for (std::size_t i = 0; i < std::size(fixed); ++i) {
    if (lines[i] != fixed[i]) {
      error = "header line " + std::to_string(i + 1);
      return false;
    }
  }
  std::string_view credit = lines[6];
  // The search for the gap comes before back(), which needs a credit that is not empty.
  if (!consume(credit, "; ") ||
      credit.find("  -  ") == std::string_view::npos || credit.back() == ' ') {
    error = "header line 7";
    return false;
  }
  if (lines[7] != kSeparator || !lines[8].empty() || !lines[10].empty()) {
    error = "header lines 8, 9 or 11";
    return false;
  }
  std::string_view sizes = lines[9];
  std::uint32_t hex = 0;
  const bool labelled = consume(sizes, "JUMP_TABLE_SIZE\tequ\t");
  // Splits the decimal size from its hexadecimal twin: "100\t\t;64" gives 3, so the digits "64"
  // start at 6, and both read as 100. A negative size must match its 32-bit two's complement, as
  // -1 does ffffffff.
  const std::size_t between = sizes.find("\t\t;");
  if (!labelled || between == std::string_view::npos ||
      !parse_decimal(sizes.substr(0, between), size) ||
      !parse_hex(sizes.substr(between + 3), false, hex) ||
      hex != static_cast<std::uint32_t>(size)) {
    error = "header line 10";
    return false;
  }
  return true;
}

bool parse_entry(const std::vector<std::string_view>& lines, std::size_t first,
                 ParsedEntry& entry, std::string& error) {
  const std::string where = "entry block at line " + std::to_string(first + 1);
  std::string_view function = lines[first + 1];
  // The suffix takes five bytes, so a minimum of six leaves at least one for the name.
  if (lines[first] != kSeparator || !consume(function, "; Function : ") ||
      function.size() < 6 || function.substr(function.size() - 5) != " (  )") {
    error = where + ": comment lines 1 and 2";
    return false;
  }
  const std::string_view name = function.substr(0, function.size() - 5);
  if (name.empty() || name.size() > 255) {
    error = where + ": name of " + std::to_string(name.size()) + " bytes";
    return false;
  }
  for (char c : name) {
    if (!is_name_byte(c)) {
      error = where + ": white space or NUL in the name";
      return false;
    }
  }
  const std::string_view comment[] = {";",        "; Use : ", ";",
                                      ";Input> ", ";Out>   ", kSeparator};
  for (std::size_t i = 0; i < std::size(comment); ++i) {
    if (lines[first + 2 + i] != comment[i]) {
      error = where + ": comment line " + std::to_string(i + 3);
      return false;
    }
  }
  // Prefix and gap pair up by index: the second equate of ALPHA with call 4 reads "tios::ALPHA",
  // four spaces, then "\tequ\t_ROM_CALL_4".
  const std::string_view prefixes[] = {"doorsos::", "tios::", "romfunc::"};
  const std::string_view gaps[] = {" ", "    ", " "};
  std::string call_text;
  for (std::size_t i = 0; i < 3; ++i) {
    std::string_view equate = lines[first + 8 + i];
    std::uint32_t call = 0;
    if (!consume(equate, prefixes[i]) || !consume(equate, name) ||
        !consume(equate, gaps[i]) || !consume(equate, "\tequ\t_ROM_CALL_") ||
        !parse_hex(equate, true, call) || (i > 0 && equate != call_text)) {
      error = where + ": equate " + std::to_string(i + 1);
      return false;
    }
    // What is left of the line is just the digits, which the next equate must repeat exactly.
    call_text = equate;
    entry.call_number = call;
  }
  if (!lines[first + 11].empty()) {
    error = where + ": line 12 is not empty";
    return false;
  }
  entry.name = name;
  return true;
}

}  // namespace

bool is_name_byte(char byte) {
  return byte != '\0' && byte != '\t' && byte != '\n' && byte != '\v' &&
         byte != '\f' && byte != '\r' && byte != ' ';
}

std::optional<ParsedInclude> parse_include_file(std::string_view bytes,
                                                std::string& error) {
  std::vector<std::string_view> lines;
  if (!split_lines(bytes, lines, error)) return std::nullopt;
  constexpr std::size_t kHeaderLines = 11;
  constexpr std::size_t kEntryLines = 12;
  // The minimum is tested first because the unsigned subtraction would wrap on a shorter file. 35
  // lines make a header and two blocks; 11 lines are a valid file with no entries.
  if (lines.size() < kHeaderLines ||
      (lines.size() - kHeaderLines) % kEntryLines != 0) {
    error = std::to_string(lines.size()) +
            " lines: not a header and whole entry blocks";
    return std::nullopt;
  }
  ParsedInclude parsed;
  if (!parse_header(lines, parsed.jump_table_size, error)) return std::nullopt;
  for (std::size_t first = kHeaderLines; first < lines.size();
       first += kEntryLines) {
    ParsedEntry entry;
    if (!parse_entry(lines, first, entry, error)) return std::nullopt;
    // Entries keep the file's order, and repeated names are kept as they come.
    parsed.entries.push_back(std::move(entry));
  }
  return parsed;
}

}  // namespace mkromcalls::testing_support

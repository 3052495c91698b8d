/*
 * Finds names in one line of source by scanning bytes outward from a position, then testing
 * whether an equate prefix ends where the name starts. The cursor lookups and the whole-line
 * listing share that prefix test, so they agree on what counts as prefixed. Results are offsets
 * and views into the caller's line, which must outlive them.
 */
#include "server/source_names.h"

#include <utility>

#include "format/include_format.h"
#include "format/include_lines.h"

namespace mkromcalls::server {

namespace {

using include_lines::is_name_byte;

// The prefix that ends at `end` of `line`, where one does and begins a
// word there: its length, or 0.
std::size_t prefix_ending_at(std::string_view line, std::size_t end) {
  for (const include_format::EquateForm& form : include_format::kEquateForms) {
    const std::size_t size = form.prefix.size();
    if (end < size || line.substr(end - size, size) != form.prefix) continue;
    const std::size_t start = end - size;
    // A name byte in front makes the match the tail of a longer word, as in `xtios::A`, so it does
    // not count.
    if (start > 0 && is_name_byte(line[start - 1])) continue;
    return size;
  }
  return 0;
}

// The run of name bytes around `column`: [start, end).
std::pair<std::size_t, std::size_t> run_around(std::string_view line,
                                               std::size_t column) {
  std::size_t start = column;
  while (start > 0 && is_name_byte(line[start - 1])) --start;
  std::size_t end = column;
  while (end < line.size() && is_name_byte(line[end])) ++end;
  return {start, end};
}

}  // namespace

std::optional<NameOnLine> name_at(std::string_view line, std::size_t column) {
  // substr throws when its start lies past the end, so the column is clamped before it bounds any
  // scan.
  if (column > line.size()) column = line.size();
  // On a prefix, or on its colons: the name follows it.
  for (const include_format::EquateForm& form : include_format::kEquateForms) {
    const std::size_t size = form.prefix.size();
    // The earliest start whose prefix still covers the column: for column 9 and a 6-byte prefix
    // that is 4, and the loop tries 4 to 9.
    const std::size_t first = column >= size ? column - size + 1 : 0;
    for (std::size_t start = first; start <= column; ++start) {
      if (line.substr(start, size) != form.prefix) continue;
      if (start > 0 && is_name_byte(line[start - 1])) continue;
      std::size_t end = start + size;
      while (end < line.size() && is_name_byte(line[end])) ++end;
      // A prefix with no name after it leaves this form, and the plain run below decides.
      if (end == start + size) break;
      return NameOnLine{start, end,
                        line.substr(start + size, end - start - size), true};
    }
  }
  auto [start, end] = run_around(line, column);
  if (start == end) return std::nullopt;
  if (const std::size_t size = prefix_ending_at(line, start)) {
    return NameOnLine{start - size, end, line.substr(start, end - start), true};
  }
  return NameOnLine{start, end, line.substr(start, end - start), false};
}

std::optional<std::size_t> typed_after_prefix(std::string_view line,
                                              std::size_t column) {
  if (column > line.size()) column = line.size();
  std::size_t start = column;
  while (start > 0 && is_name_byte(line[start - 1])) --start;
  if (prefix_ending_at(line, start) == 0) return std::nullopt;
  return start;
}

std::vector<NameOnLine> rom_calls_used(std::string_view line) {
  std::vector<NameOnLine> uses;
  for (const std::string_view name : include_lines::names_used(line)) {
    // The subtraction is valid because names_used yields views into `line` itself, not copies.
    const auto name_start = static_cast<std::size_t>(name.data() - line.data());
    const std::size_t size = prefix_ending_at(line, name_start);
    uses.push_back({name_start - size, name_start + name.size(), name, true});
  }
  return uses;
}

}  // namespace mkromcalls::server

// An independent reader of the include format, for tests and fuzzers: it
// checks every byte of a produced romcalls.h and gives back what it says.
#ifndef MKROMCALLS_TESTS_INCLUDE_PARSER_H_
#define MKROMCALLS_TESTS_INCLUDE_PARSER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mkromcalls::testing_support {

struct ParsedEntry {
  std::string name;
  std::uint32_t call_number = 0;

  bool operator==(const ParsedEntry&) const = default;
};

struct ParsedInclude {
  std::int32_t jump_table_size = 0;
  std::vector<ParsedEntry> entries;
};

/// True for a byte that may stand in an entry name: anything but NUL and the
/// six white-space bytes.
bool is_name_byte(char byte);

/// Reads a whole include file: a header block, then whole entry blocks, every
/// line ending in CR LF. Returns nothing, with `error` saying where, when any
/// byte is off.
std::optional<ParsedInclude> parse_include_file(std::string_view bytes,
                                                std::string& error);

}  // namespace mkromcalls::testing_support

#endif  // MKROMCALLS_TESTS_INCLUDE_PARSER_H_

// The names an assembler source holds where the server answers about
// them: the ROM call under the cursor (prefix::NAME, the cursor on either),
// another name there, what has been typed after a prefix, and every ROM
// call a line uses.
#ifndef MKROMCALLS_SERVER_SOURCE_NAMES_H_
#define MKROMCALLS_SERVER_SOURCE_NAMES_H_

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace mkromcalls::server {

/// A name on a line, by its bytes.
struct NameOnLine {
  std::size_t start = 0;  ///< of the prefix, where there is one
  std::size_t end = 0;
  std::string_view name;  ///< after the prefix
  bool prefixed = false;  ///< under one of the equates' three prefixes
};

/// The name that the byte `column` of `line` is in, or that ends right
/// before it: `prefix::NAME` whole where the column is on the prefix or the
/// name, otherwise the run of name bytes there; nothing on none.
std::optional<NameOnLine> name_at(std::string_view line, std::size_t column);

/// Where the name typed after a prefix begins, for a cursor at `column`:
/// the byte after `prefix::`, where what stands between it and the cursor
/// is name bytes only; nothing where no prefix stands before the cursor.
std::optional<std::size_t> typed_after_prefix(std::string_view line,
                                              std::size_t column);

/// The ROM calls `line` uses under a prefix outside its comment, read as
/// the assembler reads it, each with its place.
std::vector<NameOnLine> rom_calls_used(std::string_view line);

}  // namespace mkromcalls::server

#endif  // MKROMCALLS_SERVER_SOURCE_NAMES_H_

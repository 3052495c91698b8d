#include "format/entry_list.h"

#include <string_view>

namespace mkromcalls {

namespace {

constexpr std::string_view kKey = "JUMP_TABLE_SIZE";

}  // namespace

KeySearch find_jump_table_size(TextReader& input) {
  KeySearch search;
  scan_result scan;
  bool size_converted = false;
  for (;;) {
    read_entry(input, scan);
    if (scan.count == -1) return search;  // outcome kNoKey
    if (scan.count == 2) {
      size_converted = true;
      search.jump_table_size = scan.value;
    }
    if (scan.name.view() == kKey) break;
  }
  search.outcome = size_converted ? KeySearch::Outcome::kFound
                                  : KeySearch::Outcome::kNoSizeValue;
  return search;
}

}  // namespace mkromcalls

/*
 * Builds the list in memory as one string: a heading, the size record, then a line for each
 * record. A name is random syllables cut to a length, ended by the record's index in base 36. One
 * generator with a fixed seed serves both the lengths and the syllables, so a draw added or moved
 * changes every name after it.
 */
#include "list_generator.h"

#include <random>
#include <string_view>

namespace mkromcalls::bench {

namespace {

constexpr std::string_view kSyllables[] = {
    "Graph", "Plot", "Line", "Key",  "Mem",   "Alloc", "Free",  "Heap",
    "Str",   "Cpy",  "Font", "Draw", "Char",  "Pix",   "Rect",  "Clip",
    "Tmr",   "Link", "Send", "Recv", "Float", "Menu",  "Event", "File",
    "Sym",   "Est",  "Err",  "Batt", "Clock", "Token", "Eval",  "Mode",
    "_",     "Get",  "Set",  "Top",  "Next",  "Box",   "Dlg",   "Queue",
};

// A record's place in the list, written in base 36, keeps every name unique.
void append_base36(std::uint32_t value, std::string& out) {
  // Seven digits hold the largest 32-bit value, as 36^6 is below 2^32 and 36^7 above it.
  char digits[8];
  int count = 0;
  // The body runs once even for 0, which gives "0". Digits come lowest first and are taken back in
  // reverse: 46 stores 'A', then '1', and appends "1A".
  do {
    digits[count++] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[value % 36];
    value /= 36;
  } while (value != 0);
  while (count > 0) out += digits[--count];
}

constexpr std::uint32_t kRecordsPerBank = 997;

}  // namespace

std::string generate_list(std::uint32_t records) {
  std::mt19937 random(92);
  std::uniform_int_distribution<std::size_t> syllable(
      0, std::size(kSyllables) - 1);
  std::uniform_int_distribution<std::size_t> length(4, 30);

  std::string list =
      "; exec.inc: ROM entry points, NAME = byte offset into\r\n"
      "; the jump table, four bytes a slot\r\n\r\n";
  list += "JUMP_TABLE_SIZE = " + std::to_string(records) + "\r\n\r\n";
  std::string name;
  for (std::uint32_t i = 0; i < records; ++i) {
    // True at i = 996 (bank 0), then at i = 1993 (bank 1).
    if (i % kRecordsPerBank == kRecordsPerBank - 1) {
      list += "\r\n; bank " + std::to_string(i / kRecordsPerBank) + "\r\n";
    }
    name.clear();
    append_base36(i, name);
    const std::size_t wanted = length(random);
    std::string prefix;
    while (prefix.size() + name.size() < wanted)
      prefix += kSyllables[syllable(random)];
    // The last syllable may overshoot, so it is cut. An index longer than `wanted` stands alone,
    // whole.
    prefix.resize(wanted > name.size() ? wanted - name.size() : 0);
    list += prefix;
    list += name;
    list += " = ";
    // Widened first, as 4 * i passes 32 bits from i = 2^30.
    list += std::to_string(4 * static_cast<std::uint64_t>(i));
    list += "\r\n";
  }
  return list;
}

}  // namespace mkromcalls::bench

#include "include_writer.h"

#include <algorithm>
#include <cstring>

#include "author_credit.h"
#include "crlf.h"

namespace mkromcalls {

void BlockWriter::put(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t size = std::min(bytes.size(), kWriteBlockSize - used_);
    std::memcpy(block_ + used_, bytes.data(), size);
    used_ += size;
    bytes.remove_prefix(size);
    if (used_ == kWriteBlockSize) hand_over_block();
  }
}

void BlockWriter::hand_over_block() {
  write_to_sink(kWriteBlockSize);
  used_ -= kWriteBlockSize;
  if (!sink_.holds_writes()) {
    // The sink is done with the block: the tail moves to its start. It is
    // shorter than kMaxReserve, far less than a block, so the two never
    // overlap.
    std::memcpy(block_, block_ + kWriteBlockSize, used_);
    return;
  }
  // Once the write has returned, the sink is done with the buffer handed
  // over longest ago; it never reads the tail past a block.
  filling_ = (filling_ + 1) % blocks_.size();
  char* const next = blocks_[filling_].data();
  std::memcpy(next, block_ + kWriteBlockSize, used_);
  block_ = next;
}

bool BlockWriter::flush() {
  if (used_ > 0) write_to_sink(used_);
  used_ = 0;
  // Even after a failure: once flushed, the sink reads no buffer of ours.
  if (!sink_.finish()) failed_ = true;
  return !failed_;
}

void BlockWriter::write_to_sink(std::size_t size) {
  if (!failed_) failed_ = !sink_.write(block_, size);
}

namespace {

// Every fixed text of the include file. Each block is written as these
// pieces with the numbers and the name between them; one source line is one
// line of the file.
// clang-format off

#define SEPARATOR_LINE ";--------------------------------------------------------------\n"
#define CREDIT_LINE "; " MKROMCALLS_AUTHOR "  -  " MKROMCALLS_CONTACT

// Header lines 1 to 10 up to the size in decimal, then what stands between
// the decimal and the hexadecimal size, then the end of the header.
constexpr auto kHeaderStart = crlf(
    SEPARATOR_LINE
    "; TI-92+ ROM Entry Points\n"
    ";\n"
    ";Created from the exec.inc file of Texas Instrument (c)\n"
    ";Can be used with Korvane or DoorsOS\n"
    ";\n"
    CREDIT_LINE "\n"
    SEPARATOR_LINE
    "\n"
    "JUMP_TABLE_SIZE\tequ\t");
constexpr auto kHeaderBetweenSizes = crlf("\t\t;");
constexpr auto kHeaderEnd = crlf("\n\n");

// Entry lines 1 to 11: the comment block and the three equates, cut where
// the name and the call number go.
constexpr auto kEntryStart = crlf(SEPARATOR_LINE "; Function : ");
constexpr auto kEntryAfterCommentName = crlf(
    " (  )\n"
    ";\n"
    "; Use : \n"
    ";\n"
    ";Input> \n"
    ";Out>   \n"
    SEPARATOR_LINE
    "doorsos::");
constexpr auto kDoorsosEquate = crlf(" \tequ\t_ROM_CALL_");
constexpr auto kTiosPrefix = crlf("\ntios::");
constexpr auto kTiosEquate = crlf("    \tequ\t_ROM_CALL_");
constexpr auto kRomfuncPrefix = crlf("\nromfunc::");
constexpr auto kRomfuncEquate = crlf(" \tequ\t_ROM_CALL_");
constexpr auto kEntryEnd = crlf("\n\n");

constexpr std::string_view kCreditLine = CREDIT_LINE;

#undef CREDIT_LINE
#undef SEPARATOR_LINE
// clang-format on

// An entry block is these fixed bytes, four names and three call numbers.
constexpr std::size_t kEntryFixedSize =
    kEntryStart.size + kEntryAfterCommentName.size + kDoorsosEquate.size +
    kTiosPrefix.size + kTiosEquate.size + kRomfuncPrefix.size +
    kRomfuncEquate.size + kEntryEnd.size;
static_assert(kEntryFixedSize == 269);
// A 32-bit call number takes at most eight hexadecimal digits.
constexpr std::size_t kMaxCallNumberDigits = 8;
static_assert(kEntryFixedSize + 4 * kMaxNameLength + 3 * kMaxCallNumberDigits <=
                  kMaxReserve,
              "an entry block must fit in the room one reserve gives");

// Copies `text` to `at`; returns the end of the copy.
inline char* copy(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

constexpr char kLowerHexDigits[] = "0123456789abcdef";
constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// Room for the longest number: a sign and ten decimal digits.
using NumberText = std::array<char, 11>;

// Writes `value` in hexadecimal with the fewest digits, zero as "0".
std::string_view format_hex(std::uint32_t value, const char* digits,
                            NumberText& text) {
  std::size_t start = text.size();
  do {
    text[--start] = digits[value & 0xFu];
    value >>= 4;
  } while (value != 0);
  return {text.data() + start, text.size() - start};
}

// Writes `value` in signed decimal with the fewest digits, zero as "0".
std::string_view format_decimal(std::int32_t value, NumberText& text) {
  // The magnitude taken as unsigned, so that -2147483648 has one too.
  std::uint32_t magnitude = static_cast<std::uint32_t>(value);
  if (value < 0) magnitude = 0u - magnitude;
  std::size_t start = text.size();
  do {
    text[--start] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) text[--start] = '-';
  return {text.data() + start, text.size() - start};
}

}  // namespace

std::string_view credit_line() { return kCreditLine; }

void write_header(BlockWriter& out, std::int32_t jump_table_size) {
  NumberText decimal_text;
  NumberText hex_text;
  out.put(kHeaderStart.view());
  out.put(format_decimal(jump_table_size, decimal_text));
  out.put(kHeaderBetweenSizes.view());
  out.put(format_hex(static_cast<std::uint32_t>(jump_table_size),
                     kLowerHexDigits, hex_text));
  out.put(kHeaderEnd.view());
}

void write_entry(BlockWriter& out, const EntryName& entry_name,
                 std::uint32_t call_number) {
  NumberText hex_text;
  const std::string_view call =
      format_hex(call_number, kUpperHexDigits, hex_text);
  const std::string_view name = entry_name.view();
  char* at = out.reserve();
  at = copy(at, kEntryStart.view());
  at = copy(at, name);
  at = copy(at, kEntryAfterCommentName.view());
  at = copy(at, name);
  at = copy(at, kDoorsosEquate.view());
  at = copy(at, call);
  at = copy(at, kTiosPrefix.view());
  at = copy(at, name);
  at = copy(at, kTiosEquate.view());
  at = copy(at, call);
  at = copy(at, kRomfuncPrefix.view());
  at = copy(at, name);
  at = copy(at, kRomfuncEquate.view());
  at = copy(at, call);
  at = copy(at, kEntryEnd.view());
  out.commit(at);
}

}  // namespace mkromcalls

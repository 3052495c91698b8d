#include "format/include_writer.h"

#include <algorithm>
#include <cstring>

#include "format/crlf.h"
#include "format/include_format.h"

namespace mkromcalls {

void BlockWriter::put(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t size = std::min(bytes.size(), block_size_ - used_);
    std::memcpy(block_ + used_, bytes.data(), size);
    used_ += size;
    bytes.remove_prefix(size);
    if (used_ == block_size_) hand_over_block();
  }
}

void BlockWriter::hand_over_block() {
  const std::size_t handed_over = block_size_;
  write_to_sink(handed_over);
  used_ -= handed_over;
  if (!sink_.holds_writes()) {
    // The sink is done with the block: the tail moves to its start. It is
    // shorter than kMaxReserve, far less than a block, so the two never
    // overlap.
    std::memcpy(block_, block_ + handed_over, used_);
    return;
  }
  // Once the write has returned, the sink is done with the buffer handed
  // over longest ago; it never reads the tail past a block.
  block_size_ = kWriteBlockSize;
  filling_ = (filling_ + 1) % blocks_.size();
  char* const next = blocks_[filling_].data();
  std::memcpy(next, block_ + handed_over, used_);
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

// The pieces each block is written as, with the numbers and the name
// between them, made at compile time from the fixed texts; one source line
// is one line of the file.
// clang-format off
#define LINE(text) text "\n"

// Header lines 1 to 10 up to the size in decimal, then what stands between
// the decimal and the hexadecimal size, then the end of the header.
constexpr auto kHeaderStart = crlf(
    LINE(MKROMCALLS_SEPARATOR_LINE)
    LINE(MKROMCALLS_TITLE_LINE)
    LINE(";")
    LINE(MKROMCALLS_SOURCE_LINE)
    LINE(MKROMCALLS_USE_LINE)
    LINE(";")
    LINE(MKROMCALLS_CREDIT_LINE)
    LINE(MKROMCALLS_SEPARATOR_LINE)
    LINE("")
    MKROMCALLS_SIZE_EQUATE);
constexpr auto kHeaderBetweenSizes = crlf(MKROMCALLS_SIZE_BETWEEN);

using include_format::kDoorsosEquate;
using include_format::kEntryAfterCommentName;
using include_format::kEntryEnd;
using include_format::kEntryStart;
using include_format::kEquatesEnd;
using include_format::kEquatesStart;
using include_format::kRomfuncEquate;
using include_format::kRomfuncPrefix;
using include_format::kTiosEquate;
using include_format::kTiosPrefix;

constexpr auto kLineEnd = crlf("\n");
constexpr auto kSeparatorLine = crlf(LINE(MKROMCALLS_SEPARATOR_LINE));

#undef LINE
// clang-format on

// An entry block is these fixed bytes, four names and three call numbers.
constexpr std::size_t kEquatesFixedSize =
    kEquatesStart.size + kDoorsosEquate.size + kTiosPrefix.size +
    kTiosEquate.size + kRomfuncPrefix.size + kRomfuncEquate.size +
    kEntryEnd.size;
constexpr std::size_t kEntryFixedSize =
    kEntryStart.size + kEntryAfterCommentName.size + kEquatesFixedSize;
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

std::string_view credit_line() { return include_format::kCreditLine; }

std::string call_number_digits(std::uint32_t call_number) {
  NumberText hex_text;
  return std::string(format_hex(call_number, kUpperHexDigits, hex_text));
}

namespace {

// Hands the header up to the size line's end to `put`, a piece at a time.
template <typename Put>
void put_header_up_to_size(Put put, std::int32_t jump_table_size) {
  NumberText decimal_text;
  NumberText hex_text;
  put(kHeaderStart.view());
  put(format_decimal(jump_table_size, decimal_text));
  put(kHeaderBetweenSizes.view());
  put(format_hex(static_cast<std::uint32_t>(jump_table_size), kLowerHexDigits,
                 hex_text));
  put(kLineEnd.view());
}

}  // namespace

void write_header_up_to_size(BlockWriter& out, std::int32_t jump_table_size) {
  put_header_up_to_size([&out](std::string_view piece) { out.put(piece); },
                        jump_table_size);
}

std::string header_text(std::int32_t jump_table_size) {
  std::string header;
  put_header_up_to_size([&header](std::string_view piece) { header += piece; },
                        jump_table_size);
  header += kLineEnd.view();
  return header;
}

void write_header(BlockWriter& out, std::int32_t jump_table_size) {
  write_header_up_to_size(out, jump_table_size);
  write_empty_line(out);
}

void write_empty_line(BlockWriter& out) { out.put(kLineEnd.view()); }

namespace {

// Writes entry lines 8 to 12 at `at`: the separator, the three equates and
// the empty line, or without it as `end` says; returns the end.
char* put_equates(char* at, std::string_view name, std::string_view call,
                  std::string_view end = kEntryEnd.view()) {
  at = copy(at, kEquatesStart.view());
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
  return copy(at, end);
}

}  // namespace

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
  out.commit(put_equates(at, name, call));
}

namespace {

// Writes the three equates with what a person added in and around them,
// one piece at a time: an addition may be longer than any room reserved.
void put_equates_with_additions(BlockWriter& out, std::string_view name,
                                std::string_view call,
                                const BlockAdditions& additions) {
  const std::string_view starts[] = {kEquatesStart.view(), kTiosPrefix.view(),
                                     kRomfuncPrefix.view()};
  const std::string_view rests[] = {kDoorsosEquate.view(), kTiosEquate.view(),
                                    kRomfuncEquate.view()};
  // The closing separator, what followed its text and the lines after it
  // come before the first equate's prefix.
  constexpr std::size_t kSeparatorSize = include_format::kSeparatorLine.size();
  out.put(starts[0].substr(0, kSeparatorSize));
  out.put(additions.closing);
  out.put(kLineEnd.view());
  out.put(additions.after_closing);
  for (std::size_t form = 0; form < additions.equates.size(); ++form) {
    // Each prefix after the line end of the line before.
    out.put(form == 0 ? starts[0].substr(kSeparatorSize + kLineEnd.size)
                      : starts[form].substr(kLineEnd.size));
    out.put(name);
    out.put(rests[form]);
    out.put(call);
    out.put(additions.equates[form]);
    if (form + 1 < additions.equates.size()) {
      out.put(kLineEnd.view());
      out.put(additions.after_equate[form]);
    }
  }
  out.put(kEquatesEnd.view());
  out.put(additions.after_equate.back());
}

}  // namespace

void write_header_up_to_size(BlockWriter& out, std::int32_t jump_table_size,
                             const HeaderAdditions& additions) {
  namespace format = include_format;
  for (std::size_t line = 0; line < std::size(format::kHeaderFixedLines);
       ++line) {
    out.put(format::kHeaderFixedLines[line]);
    out.put(additions.after_text[line]);
    out.put(kLineEnd.view());
    write_text(out, additions.lines_after[line]);
  }
  NumberText decimal_text;
  NumberText hex_text;
  out.put(format::kSizeEquate);
  out.put(format_decimal(jump_table_size, decimal_text));
  out.put(format::kSizeBetween);
  out.put(format_hex(static_cast<std::uint32_t>(jump_table_size),
                     kLowerHexDigits, hex_text));
  out.put(additions.after_text[format::kHeaderSize]);
  out.put(kLineEnd.view());
}

void write_entry(BlockWriter& out, const EntryName& entry_name,
                 std::uint32_t call_number, const EntryNotes& notes) {
  NumberText hex_text;
  const std::string_view call =
      format_hex(call_number, kUpperHexDigits, hex_text);
  const std::string_view name = entry_name.view();
  if (notes.lines || notes.additions != nullptr) {
    out.put(include_format::kSeparatorLine);
    if (notes.additions != nullptr) out.put(notes.additions->opening);
    out.put(kLineEnd.view());
    if (notes.lines) {
      out.put(*notes.lines);
    } else {
      char* at = out.reserve();
      at = copy(at, kEntryStart.view().substr(kSeparatorLine.size));
      at = copy(at, name);
      out.commit(copy(at, kEntryAfterCommentName.view()));
    }
  } else {
    char* at = out.reserve();
    at = copy(at, kEntryStart.view());
    at = copy(at, name);
    out.commit(copy(at, kEntryAfterCommentName.view()));
  }
  if (notes.additions != nullptr) {
    put_equates_with_additions(out, name, call, *notes.additions);
  } else {
    out.commit(put_equates(out.reserve(), name, call, kEquatesEnd.view()));
  }
}

void write_text(BlockWriter& out, const TextPieces& text) {
  for (const std::string_view piece : text) out.put(piece);
}

bool KeptHeadingAdditions::empty() const {
  return std::all_of(after_text.begin(), after_text.end(),
                     [](std::string_view text) { return text.empty(); }) &&
         std::all_of(lines_after.begin(), lines_after.end(),
                     [](std::string_view text) { return text.empty(); });
}

void write_kept_notes(BlockWriter& out, const KeptHeadingAdditions& heading,
                      const TextPieces& text,
                      const std::vector<KeptNotes>& kept) {
  if (text.empty() && kept.empty() && heading.empty()) return;
  for (std::size_t line = 0;
       line < std::size(include_format::kKeptNotesHeading); ++line) {
    out.put(include_format::kKeptNotesHeading[line]);
    out.put(heading.after_text[line]);
    out.put(kLineEnd.view());
    if (line < heading.lines_after.size()) out.put(heading.lines_after[line]);
  }
  write_text(out, text);
  for (const KeptNotes& notes : kept) {
    out.put(include_format::kKeptNotesName);
    out.put(notes.name);
    if (notes.call_number) {
      out.put(include_format::kKeptNotesCallStart);
      out.put(include_format::kCallPrefix);
      out.put(call_number_digits(*notes.call_number));
      out.put(include_format::kKeptNotesCallEnd);
    }
    out.put(kLineEnd.view());
    if (notes.marked) {
      out.put(notes.lines);
      continue;
    }
    std::string_view lines = notes.lines;
    while (!lines.empty()) {
      // Each line with its line end; a last one without is taken whole.
      const std::size_t end = std::min(lines.find('\n'), lines.size() - 1) + 1;
      out.put(include_format::kKeptNoteLine);
      out.put(lines.substr(0, end));
      lines.remove_prefix(end);
    }
  }
}

}  // namespace mkromcalls

#include "format/scanner.h"

#include <algorithm>
#include <cstring>

namespace mkromcalls {

void TextReader::end_input() {
  ended_ = true;
  next_ = end_;
}

bool TextReader::refill() {
  if (ended_) return false;
  const auto passed = static_cast<std::uint64_t>(end_ - block_.data());
  const std::ptrdiff_t size = source_.read(block_.data(), kReadBlockSize);
  if (size <= 0) {
    read_failed_ = size < 0;
    // The position stays after the last byte, at the end of the block.
    end_input();
    return false;
  }
  block_start_ += passed;
  next_ = block_.data();
  end_ = next_ + size;
  block_[static_cast<std::size_t>(size)] = '\0';
  return true;
}

namespace {

constexpr int kEnd = TextReader::kEnd;

// White space is exactly these six bytes, whatever the locale says.
constexpr bool is_white_space(int character) {
  switch (character) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case ' ':
      return true;
    default:
      return false;
  }
}

// A name goes on up to white space or a NUL.
constexpr bool is_name_character(int character) {
  return character != '\0' && !is_white_space(character);
}

constexpr bool is_digit(int character) {
  return character >= '0' && character <= '9';
}

// A rule over bytes as a table: one lookup per byte in the loops over the
// runs of a block.
struct ByteTable {
  std::array<bool, 256> holds = {};

  template <typename Rule>
  explicit constexpr ByteTable(Rule rule) {
    for (int byte = 0; byte < 256; ++byte) holds[byte] = rule(byte);
  }
  constexpr bool operator()(char byte) const {
    return holds[static_cast<unsigned char>(byte)];
  }
};

// A run of name characters stops at what only the reader's `get` handles.
constexpr ByteTable kNameRun([](int byte) {
  return is_name_character(byte) && TextReader::is_plain(byte);
});

// White space to pass over: a CR among it is removed either way, and the
// end-of-file mark is no white space.
constexpr ByteTable kWhiteSpaceSkip(is_white_space);
static_assert(!is_white_space(TextReader::kEndOfFileMark));

// Past this, ten times the accumulator no longer fits in 64 bits.
constexpr std::uint64_t kAccumulatorStop = 1844674407370955161u;

// The sign and the digits of one number together take at most this many
// characters.
constexpr int kMaxNumberLength = 32767;

// Reads past white space; returns the first other character, or kEnd.
int skip_white_space(TextReader& input) {
  int character;
  do {
    input.skip_run(kWhiteSpaceSkip);
    character = input.get();
  } while (is_white_space(character));
  return character;
}

// Gives back what ended a token; the end of the input gives nothing back.
void give_back_unless_end(TextReader& input, int character) {
  if (character != kEnd) input.give_back();
}

// Reads the token that begins with `first`. A token that begins with NUL
// gives the empty name; the rest of a token beyond the name's room is read
// and dropped, so that one token is always one name.
void read_name(TextReader& input, int first, EntryName& name) {
  name.clear();
  const bool keep = first != '\0';
  if (keep) name.append(static_cast<char>(first));
  int character;
  for (;;) {
    const std::string_view run = input.take_run(kNameRun);
    if (keep) name.append(run);
    character = input.get();
    if (character == kEnd || !is_name_character(character)) break;
    if (keep) name.append(static_cast<char>(character));
  }
  give_back_unless_end(input, character);
}

// Converts the number that begins with `first`; false when there is none.
// The value is the number modulo 2^32; a digit past the length limit is
// given back for the next scan.
bool read_number(TextReader& input, int first, std::int32_t& value) {
  int character = first;
  if (character == kEnd) return false;
  bool negative = false;
  int length = 0;
  if (character == '+' || character == '-') {
    negative = character == '-';
    length = 1;
    character = input.get();
  }
  if (!is_digit(character)) {
    give_back_unless_end(input, character);
    return false;
  }
  std::uint64_t accumulator = 0;
  while (is_digit(character) && length < kMaxNumberLength) {
    if (accumulator > kAccumulatorStop) {
      // The digit that does not fit is consumed; the value saturates as an
      // unsigned conversion would: all ones, or all ones negated.
      value = negative ? 0 : -1;
      return true;
    }
    accumulator =
        accumulator * 10 + static_cast<std::uint64_t>(character - '0');
    ++length;
    character = input.get();
  }
  give_back_unless_end(input, character);
  auto low_word = static_cast<std::uint32_t>(accumulator);
  if (negative) low_word = 0u - low_word;
  value = static_cast<std::int32_t>(low_word);
  return true;
}

}  // namespace

void read_entry(TextReader& input, scan_result& scan) {
  const int first = skip_white_space(input);
  if (first == kEnd) {
    scan.count = -1;
    return;
  }
  scan.count = 1;
  read_name(input, first, scan.name);

  const int separator_end = skip_white_space(input);
  if (separator_end != '=') {
    give_back_unless_end(input, separator_end);
    return;
  }
  if (read_number(input, skip_white_space(input), scan.value)) scan.count = 2;
}

}  // namespace mkromcalls

#include "page/page_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>

#include "format/include_format.h"
#include "format/include_writer.h"

namespace mkromcalls::page {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Letters and digits as the C locale has them, whatever the locale is.
constexpr bool is_ascii_alnum(char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= 'a' && byte <= 'z');
}

constexpr bool is_ascii_punctuation(unsigned char byte) {
  return (byte >= '!' && byte <= '/') || (byte >= ':' && byte <= '@') ||
         (byte >= '[' && byte <= '`') || (byte >= '{' && byte <= '~');
}

// Which bytes stand for themselves in each kind of text: printable ASCII,
// tab and LF, but the marks that text must escape.
using PlainBytes = std::array<bool, 256>;

template <typename IsMark>
constexpr PlainBytes plain_bytes(IsMark is_mark) {
  PlainBytes plain = {};
  for (int byte = 0; byte < 256; ++byte) {
    const auto value = static_cast<unsigned char>(byte);
    plain[value] =
        (value == '\t' || value == '\n' || (value >= 0x20 && value < 0x7F)) &&
        !is_mark(value);
  }
  return plain;
}

constexpr PlainBytes kPlainHtml = plain_bytes([](unsigned char byte) {
  return byte == '&' || byte == '<' || byte == '>' || byte == '"' ||
         byte == '\'';
});
constexpr PlainBytes kPlainMarkdownCode =
    plain_bytes([](unsigned char) { return false; });
constexpr PlainBytes kPlainMarkdownText = plain_bytes(is_ascii_punctuation);

// Appends `bytes` to `out`: runs of plain bytes as they are, each
// well-formed UTF-8 character as it is, CR LF as LF, `mark(out, byte)` for
// each ASCII mark, and U+FFFD for every other byte, those of no character
// and control characters. A run at a time: a note is mostly plain text.
template <typename Mark>
void append_text(std::string& out, std::string_view bytes,
                 const PlainBytes& plain, Mark mark) {
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  while (at != end) {
    const char* run = at;
    while (run != end && plain[static_cast<unsigned char>(*run)]) ++run;
    out.append(at, run);
    at = run;
    if (at == end) break;
    const auto byte = static_cast<unsigned char>(*at);
    if (byte >= 0x80) {
      const std::size_t length =
          utf8_character_length({at, static_cast<std::size_t>(end - at)});
      if (length == 0) {
        out += kReplacement;
        ++at;
      } else {
        out.append(at, length);
        at += length;
      }
    } else if (byte == '\r' && end - at > 1 && at[1] == '\n') {
      ++at;  // the LF that follows stands for both
    } else if (byte >= 0x20 && byte < 0x7F) {
      mark(out, static_cast<char>(byte));
      ++at;
    } else {
      out += kReplacement;
      ++at;
    }
  }
}

}  // namespace

std::size_t utf8_character_length(std::string_view bytes) {
  const auto byte = [&bytes](std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
  };
  const unsigned char first = byte(0);
  if (first < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    if (first == 0xE0) low = 0xA0;
    if (first == 0xED) high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t at = 2; at < length; ++at) {
    if (byte(at) < 0x80 || byte(at) > 0xBF) return 0;
  }
  return length;
}

void append_html_text(std::string& out, std::string_view bytes) {
  append_text(out, bytes, kPlainHtml, [](std::string& text, char byte) {
    switch (byte) {
      case '&':
        text += "&amp;";
        break;
      case '<':
        text += "&lt;";
        break;
      case '>':
        text += "&gt;";
        break;
      case '"':
        text += "&quot;";
        break;
      default:
        text += "&#39;";
    }
  });
}

void append_markdown_code(std::string& out, std::string_view bytes) {
  append_text(out, bytes, kPlainMarkdownCode,
              [](std::string& text, char byte) { text += byte; });
}

void append_markdown_text(std::string& out, std::string_view bytes) {
  append_text(out, bytes, kPlainMarkdownText, [](std::string& text, char byte) {
    text += '\\';
    text += byte;
  });
}

std::string fence_for(std::string_view text) {
  std::size_t longest = 0;
  for (std::size_t at = text.find('`'); at != std::string_view::npos;) {
    const std::size_t end =
        std::min(text.find_first_not_of('`', at), text.size());
    longest = std::max(longest, end - at);
    at = text.find('`', end);
  }
  return std::string(std::max<std::size_t>(3, longest + 1), '`');
}

void append_percent_encoded(std::string& out, std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (is_ascii_alnum(byte) || byte == '-' || byte == '.' || byte == '_' ||
        byte == '~') {
      out += byte;
    } else {
      out += '%';
      out += kDigits[value >> 4];
      out += kDigits[value & 15];
    }
  }
}

void append_call(std::string& out, std::uint32_t call_number) {
  out += include_format::kCallPrefix;
  out += call_number_digits(call_number);
}

void append_number(std::string& out, std::int64_t number) {
  char digits[24];
  const auto result =
      std::to_chars(std::begin(digits), std::end(digits), number);
  out.append(digits, result.ptr);
}

std::size_t NameCounts::count(std::string_view name) {
  bool added = false;
  const std::uint32_t number = names_.add(name, &added);
  if (added) times_.push_back(0);
  return ++times_[number];
}

std::size_t NameCounts::times(std::string_view name) const {
  const std::optional<std::uint32_t> number = names_.find(name);
  return number ? times_[*number] : 0;
}

std::string_view PageIds::next(std::string_view name) {
  std::size_t times = given_.count(name);
  if (times == 1) return name;
  // A name given again: NAME-2, NAME-3, past any id taken meanwhile,
  // which a later element of that name steps past in its turn.
  for (;; times = given_.count(name)) {
    id_.assign(name);
    id_ += '-';
    append_number(id_, static_cast<std::int64_t>(times));
    if (given_.times(id_) == 0) break;
  }
  given_.count(id_);
  return id_;
}

std::string_view ForgeAnchors::next(std::string_view heading) {
  slug_.clear();
  for (const char byte : heading) {
    if (byte >= 'A' && byte <= 'Z') {
      slug_ += static_cast<char>(byte - 'A' + 'a');
    } else if (static_cast<unsigned char>(byte) >= 0x80 ||
               is_ascii_alnum(byte) || byte == '_' || byte == '-') {
      slug_ += byte;
    } else if (byte == ' ') {
      slug_ += '-';
    }
  }
  // A slug taken already, by a repeat or by a heading that reads as a
  // repeat's anchor, is counted on from the first heading of the text.
  std::size_t times = given_.count(slug_);
  if (times == 1) return slug_;
  for (;; times = given_.count(slug_)) {
    anchor_.assign(slug_);
    anchor_ += '-';
    append_number(anchor_, static_cast<std::int64_t>(times - 1));
    if (given_.times(anchor_) == 0) break;
  }
  given_.count(anchor_);
  return anchor_;
}

}  // namespace mkromcalls::page

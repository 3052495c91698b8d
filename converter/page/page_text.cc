#include "page/page_text.h"

#include <algorithm>
#include <cctype>

namespace mkromcalls::page {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 character at the start of `bytes`
// (RFC 3629: no overlong form, no surrogate, nothing past U+10FFFF), or 0.
std::size_t character_length(std::string_view bytes) {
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

// Calls `character(text)` for each character of `bytes`, U+FFFD standing
// for a byte that begins none and for control characters but tab and LF.
template <typename Character>
void for_each_character(std::string_view bytes, Character character) {
  while (!bytes.empty()) {
    const std::size_t length = character_length(bytes);
    if (length == 0) {
      character(kReplacement);
      bytes.remove_prefix(1);
      continue;
    }
    const auto first = static_cast<unsigned char>(bytes.front());
    if ((first < 0x20 && first != '\t' && first != '\n') || first == 0x7F) {
      character(kReplacement);
    } else {
      character(bytes.substr(0, length));
    }
    bytes.remove_prefix(length);
  }
}

bool is_ascii_punctuation(char byte) {
  return (byte >= '!' && byte <= '/') || (byte >= ':' && byte <= '@') ||
         (byte >= '[' && byte <= '`') || (byte >= '{' && byte <= '~');
}

}  // namespace

void append_html_text(std::string& out, std::string_view bytes) {
  for_each_character(bytes, [&out](std::string_view character) {
    switch (character.front()) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += character;
    }
  });
}

void append_markdown_code(std::string& out, std::string_view bytes) {
  for_each_character(bytes,
                     [&out](std::string_view character) { out += character; });
}

void append_markdown_text(std::string& out, std::string_view bytes) {
  for_each_character(bytes, [&out](std::string_view character) {
    if (character.size() == 1 && is_ascii_punctuation(character.front())) {
      out += '\\';
    }
    out += character;
  });
}

std::string fence_for(std::string_view text) {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (const char byte : text) {
    run = byte == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return std::string(std::max<std::size_t>(3, longest + 1), '`');
}

std::string percent_encoded(std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string out;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (std::isalnum(value) != 0 || byte == '-' || byte == '.' ||
        byte == '_' || byte == '~') {
      out += byte;
    } else {
      out += '%';
      out += kDigits[value >> 4];
      out += kDigits[value & 15];
    }
  }
  return out;
}

std::string PageIds::next(std::string_view name) {
  std::string key(name);
  std::size_t& times = times_[key];
  for (;;) {
    ++times;
    std::string id = times == 1 ? key : key + "-" + std::to_string(times);
    if (taken_.insert(id).second) return id;
  }
}

std::string ForgeAnchors::next(std::string_view heading) {
  std::string anchor;
  for (const char byte : heading) {
    const auto value = static_cast<unsigned char>(byte);
    if (value >= 0x80 || std::isalnum(value) != 0 || byte == '_' ||
        byte == '-') {
      anchor += static_cast<char>(value < 0x80 ? std::tolower(value) : value);
    } else if (byte == ' ') {
      anchor += '-';
    }
  }
  // A slug taken already, by a repeat or by a heading that ends as a
  // repeat's would, is counted on from the first heading of the text.
  std::string slug = anchor;
  while (seen_.count(slug) != 0) {
    slug = anchor + "-" + std::to_string(++seen_[anchor]);
  }
  seen_.emplace(slug, 0);
  return slug;
}

}  // namespace mkromcalls::page

// What a person typed, made text on a page: for HTML every byte of it a
// character (markup escaped, bytes that are no UTF-8 or no character shown
// as U+FFFD), for Markdown every mark a person typed taken literally; and
// the names a page gives its entries.
#ifndef MKROMCALLS_PAGE_PAGE_TEXT_H_
#define MKROMCALLS_PAGE_PAGE_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "format/name_table.h"

namespace mkromcalls::page {

/// The length of the well-formed UTF-8 character at the start of `bytes`
/// (RFC 3629: no overlong form, no surrogate, nothing past U+10FFFF), or 0
/// where none begins there.
std::size_t utf8_character_length(std::string_view bytes);

/// Appends `bytes` to `out` as HTML text, fit for an element's content and
/// an attribute's value in double quotes alike: & < > " ' as references,
/// each well-formed UTF-8 character as it is, CR LF as LF, and U+FFFD for
/// every byte that is not part of a character, and for control characters
/// but tab and LF.
void append_html_text(std::string& out, std::string_view bytes);

/// Appends `bytes` to `out` as the content of a CommonMark code span or
/// fenced block: as they are, but for CR LF as LF, and U+FFFD in place of
/// bytes that are no UTF-8 and of control characters but tab and LF.
void append_markdown_code(std::string& out, std::string_view bytes);

/// Appends `bytes` to `out` as CommonMark inline text that renders as it
/// is: every ASCII punctuation mark behind a backslash, so that none makes
/// emphasis, a link, a tag or an entity; bytes as `append_markdown_code`.
void append_markdown_text(std::string& out, std::string_view bytes);

/// The fence of a CommonMark code block that `text` cannot close: backticks,
/// three or one more than the longest run of them in `text`.
std::string fence_for(std::string_view text);

/// Appends `bytes` percent-encoded for a URL's fragment, but for letters,
/// digits and - . _ ~, which stand as they are.
void append_percent_encoded(std::string& out, std::string_view bytes);

/// Appends the call number as the equates name it: _ROM_CALL_2AF.
void append_call(std::string& out, std::uint32_t call_number);

/// Appends `number` in decimal.
void append_number(std::string& out, std::int64_t number);

/// Names counted as they come, held as a NameTable holds them.
class NameCounts {
 public:
  /// Counts `name` once more: how many times it has been counted now. It
  /// may throw std::bad_alloc.
  std::size_t count(std::string_view name);
  /// How many times `name` has been counted.
  std::size_t times(std::string_view name) const;

 private:
  NameTable names_;
  std::vector<std::uint32_t> times_;  // by the names' numbers
};

/// Gives each element of a page an id of its own: its name, then NAME-2,
/// NAME-3 for the same name again (and on, past an id taken).
class PageIds {
 public:
  /// The id of the next element named `name`; it lasts until the next
  /// call.
  std::string_view next(std::string_view name);

 private:
  NameCounts given_;  // the names and the ids given
  std::string id_;
};

/// The anchors a forge makes of a Markdown page's headings, as GitHub makes
/// them: the heading's text in lower case, its punctuation but - and _
/// dropped, blanks made -, and -1, -2 after a repeated one (and on, past
/// an anchor taken).
class ForgeAnchors {
 public:
  /// The anchor of the next heading, whose text is `heading`; it lasts
  /// until the next call.
  std::string_view next(std::string_view heading);

 private:
  // Each anchor given, and how often its text has come: its repeats, plus
  // one.
  NameCounts given_;
  std::string slug_;
  std::string anchor_;
};

}  // namespace mkromcalls::page

#endif  // MKROMCALLS_PAGE_PAGE_TEXT_H_

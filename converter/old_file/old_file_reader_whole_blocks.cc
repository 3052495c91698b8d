// The fast path of the old file's reader: an entry block that stands whole
// in the bytes at hand, exactly as the tool wrote it, is taken in one step
// instead of line by line. It takes only that exact shape, so that it can
// never read a block otherwise than the line-by-line reader does.
#include <cstring>
#include <iterator>

#include "format/entry_name.h"
#include "format/include_format.h"
#include "format/include_lines.h"
#include "old_file/byte_search.h"
#include "old_file/old_file_reader.h"

namespace mkromcalls {

namespace {

namespace format = include_format;
namespace lines = include_lines;

// The size of the name in `line` when it is an entry's first equate
// exactly as the tool writes it: the prefix, a name without white space,
// the pad, kEquateValue and one to eight upper-case hexadecimal digits, as
// the include file's reader takes it too; 0 when it is not.
std::size_t name_size_in_first_equate(std::string_view line) {
  constexpr format::EquateForm kForm = format::kEquateForms[0];
  constexpr std::string_view kValue = format::kEquateValue;
  constexpr std::size_t kMostDigits = 8;
  if (line.size() <= kForm.prefix.size() ||
      std::memcmp(line.data(), kForm.prefix.data(), kForm.prefix.size()) != 0) {
    return 0;
  }
  // The name runs to the first blank, the pad's.
  const char* const end = line.data() + line.size();
  const std::size_t at = static_cast<std::size_t>(
      find_either<' ', '\t'>(line.data() + kForm.prefix.size(), end) -
      line.data());
  const std::size_t name_size = at - kForm.prefix.size();
  const std::size_t digits_at = at + kForm.pad.size() + kValue.size();
  if (name_size == 0 || line.size() <= digits_at ||
      line.size() - digits_at > kMostDigits ||
      std::memcmp(line.data() + at, kForm.pad.data(), kForm.pad.size()) != 0 ||
      std::memcmp(line.data() + at + kForm.pad.size(), kValue.data(),
                  kValue.size()) != 0) {
    return 0;
  }
  for (std::size_t digit = digits_at; digit < line.size(); ++digit) {
    const char byte = line[digit];
    if (!((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'F'))) {
      return 0;
    }
  }
  return name_size;
}

// True when `equate` is the equate of form kForm that the tool writes
// beside `first`, its first equate, whose name has `name_size` bytes: the
// same name and value between the form's prefix and pad.
template <std::size_t kForm>
bool beside_first_equate(std::string_view equate, std::string_view first,
                         std::size_t name_size) {
  constexpr format::EquateForm kFirst = format::kEquateForms[0];
  constexpr format::EquateForm kThis = format::kEquateForms[kForm];
  static_assert(kThis.prefix.size() + kThis.pad.size() ==
                kFirst.prefix.size() + kFirst.pad.size());
  if (equate.size() != first.size() ||
      std::memcmp(equate.data(), kThis.prefix.data(), kThis.prefix.size()) !=
          0) {
    return false;
  }
  if constexpr (kThis.prefix.size() == kFirst.prefix.size() &&
                kThis.pad == kFirst.pad) {
    // Only the prefix differs.
    return std::memcmp(equate.data() + kThis.prefix.size(),
                       first.data() + kFirst.prefix.size(),
                       first.size() - kFirst.prefix.size()) == 0;
  }
  const std::size_t value = kThis.prefix.size() + name_size + kThis.pad.size();
  return std::memcmp(equate.data() + kThis.prefix.size(),
                     first.data() + kFirst.prefix.size(), name_size) == 0 &&
         std::memcmp(equate.data() + kThis.prefix.size() + name_size,
                     kThis.pad.data(), kThis.pad.size()) == 0 &&
         std::memcmp(equate.data() + value, first.data() + value,
                     equate.size() - value) == 0;
}

// The same for a fixed text, whose size the comparison knows.
template <const auto& kText>
bool take(const char*& at, const char* end) {
  constexpr std::string_view text = kText.view();
  if (static_cast<std::size_t>(end - at) < text.size() ||
      !same_bytes(at, text.data(), text.size())) {
    return false;
  }
  at += text.size();
  return true;
}

// Takes `text` from `at` when the bytes there, before `end`, begin with it.
bool take(const char*& at, const char* end, std::string_view text) {
  if (static_cast<std::size_t>(end - at) < text.size() ||
      !same_bytes(at, text.data(), text.size())) {
    return false;
  }
  at += text.size();
  return true;
}

}  // namespace

bool fresh_block_at(const char* at, const char* const end, WholeBlock& block) {
  if (!take<format::kEntryStart>(at, end)) return false;
  // The name runs to the blank before "(  )". A line end, or any other
  // white space, in it would cut or end it for the line-by-line reader.
  const char* const name = at;
  at = find_either<' ', '\t'>(name, end);
  if (at == end || *at != ' ' || find_line_end(name, at) != at) return false;
  const std::string_view entry(name, static_cast<std::size_t>(at - name));
  if (entry.empty() || entry.size() > kMaxNameLength) return false;
  const char* const notes_end = at + format::kEntryAfterCommentName.size;
  if (!take<format::kEntryAfterCommentName>(at, end) ||
      !take<format::kEquatesStart>(at, end) || !take(at, end, entry) ||
      !take<format::kDoorsosEquate>(at, end)) {
    return false;
  }
  constexpr std::size_t kMostDigits = 8;
  const char* const digits = at;
  std::uint32_t call_number = 0;
  while (at < end && static_cast<std::size_t>(at - digits) < kMostDigits &&
         ((*at >= '0' && *at <= '9') || (*at >= 'A' && *at <= 'F'))) {
    call_number =
        call_number << 4 |
        static_cast<std::uint32_t>(*at <= '9' ? *at - '0' : *at - 'A' + 10);
    ++at;
  }
  const std::string_view number(digits, static_cast<std::size_t>(at - digits));
  if (number.empty() || !take<format::kTiosPrefix>(at, end) ||
      !take(at, end, entry) || !take<format::kTiosEquate>(at, end) ||
      !take(at, end, number) || !take<format::kRomfuncPrefix>(at, end) ||
      !take(at, end, entry) || !take<format::kRomfuncEquate>(at, end) ||
      !take(at, end, number) || !take<format::kEntryEnd>(at, end)) {
    return false;
  }
  const char* const notes_start = name - format::kFunctionStart.size();
  block.name = entry;
  block.notes = {notes_start,
                 static_cast<std::size_t>(notes_end - notes_start)};
  block.call_number = call_number;
  block.has_notes = false;
  block.fresh = true;
  block.end = at;
  return true;
}

bool whole_block_at(const char* at, const char* const end, WholeBlock& block) {
  if (fresh_block_at(at, end, block)) return true;
  const auto take_line = [&at, end](std::string_view& line) {
    const char* const stop = find_line_end(at, end);
    if (end - stop < 2 || stop[0] != '\r' || stop[1] != '\n') return false;
    line = {at, static_cast<std::size_t>(stop - at)};
    at = stop + 2;
    return true;
  };
  std::string_view line;
  if (!take_line(line) || line != format::kSeparatorLine) return false;
  const char* const notes_start = at;
  // How many lines have followed the fresh template, while they do.
  std::size_t template_lines = 0;
  bool follows_template = true;
  std::string_view function_line;
  for (;;) {
    if (!take_line(line)) return false;
    if (line == format::kSeparatorLine) break;
    // Neither a separator, nor a definition to retire.
    if (!line.empty() &&
        (line[0] != ';' || (line.size() > 1 && line[1] == '-'))) {
      return false;
    }
    if (!follows_template) continue;
    if (template_lines == 0) {
      function_line = line;
    } else if (template_lines > std::size(format::kNoteTemplateTail) ||
               !lines::is_template_line(
                   line, format::kNoteTemplateTail[template_lines - 1])) {
      follows_template = false;
    }
    ++template_lines;
  }
  block.notes = {notes_start,
                 static_cast<std::size_t>(line.data() - notes_start)};

  // The three equates of one name, the first as the tool writes it, the
  // others the same but for their prefix and pad; then the empty line.
  std::string_view first_equate;
  std::string_view second_equate;
  std::string_view third_equate;
  if (!take_line(first_equate) || !take_line(second_equate) ||
      !take_line(third_equate)) {
    return false;
  }
  const std::size_t name_size = name_size_in_first_equate(first_equate);
  if (name_size == 0 ||
      !beside_first_equate<1>(second_equate, first_equate, name_size) ||
      !beside_first_equate<2>(third_equate, first_equate, name_size)) {
    return false;
  }
  block.name =
      first_equate.substr(format::kEquateForms[0].prefix.size(), name_size);
  if (!take_line(line) || !line.empty()) return false;
  // Checked above: one to eight upper-case hexadecimal digits.
  block.call_number = 0;
  for (const char digit : first_equate.substr(
           format::kEquateForms[0].prefix.size() + name_size +
           format::kEquateForms[0].pad.size() + format::kEquateValue.size())) {
    block.call_number = block.call_number << 4 |
                        static_cast<std::uint32_t>(
                            digit <= '9' ? digit - '0' : digit - 'A' + 10);
  }

  block.has_notes =
      !follows_template ||
      template_lines != 1 + std::size(format::kNoteTemplateTail) ||
      !lines::is_fresh_function_line(function_line, block.name);
  block.fresh =
      !block.has_notes && lines::is_exact_template(block.notes, block.name);
  block.end = at;
  return true;
}

}  // namespace mkromcalls

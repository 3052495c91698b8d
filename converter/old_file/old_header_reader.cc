#include "old_file/old_header_reader.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

#include "format/include_format.h"
#include "format/include_lines.h"

namespace mkromcalls {

namespace {

namespace format = include_format;
namespace lines = include_lines;

// The header lines matched among those after the title: the first lone
// `;` up to the empty line before the size equate.
constexpr std::size_t kFirstMatched = format::kHeaderTitle + 1;
constexpr std::size_t kMatched = format::kHeaderSize - kFirstMatched;

// True when `line` is the tool's line `fixed` as it writes it, but for what
// a person added after its text.
bool stands_as_written(std::string_view line, std::string_view fixed) {
  return line.substr(0, fixed.size()) == fixed &&
         (line.size() == fixed.size() ||
          lines::addition_after(line, fixed) == line.substr(fixed.size()));
}

bool is_comment_or_empty(std::string_view line) {
  const std::string_view text = lines::trimmed(line);
  return text.empty() || text.front() == ';';
}

// What a person added after header line `place` when `line` is that line
// of the tool's; nothing when it is not. In the credit's place, a line of
// the credit's form is the credit of whichever build wrote it, and none of
// it is taken for an addition: its name and address may hold a `;`.
std::optional<std::string_view> addition_if_header_line(std::string_view line,
                                                        std::size_t place,
                                                        bool in_credit_place,
                                                        bool& another_build) {
  another_build = false;
  const std::string_view fixed = format::kHeaderFixedLines[place];
  if (place == format::kHeaderEmpty) {
    return lines::is_empty(line) ? std::optional<std::string_view>("")
                                 : std::nullopt;
  }
  if (fixed == format::kSeparatorLine) return lines::separator_addition(line);
  const std::optional<std::string_view> addition =
      lines::addition_after(line, fixed);
  if (addition || place != format::kHeaderCredit) return addition;
  if (in_credit_place && lines::is_credit_form(line)) {
    another_build = true;
    return std::string_view();
  }
  return std::nullopt;
}

}  // namespace

void OldHeaderReader::close_into(TextPieces& pieces) {
  if (arena_.open_size() > 0) pieces.push_back(arena_.close());
  arena_.open();
}

void OldHeaderReader::keep_addition(std::size_t place,
                                    std::string_view addition) {
  if (!addition.empty()) {
    parts_.header.after_text[place] = arena_.keep(addition);
  }
}

OldHeaderReader::Step OldHeaderReader::line(std::string_view line) {
  switch (state_) {
    case State::kBeforeHeader:
      if (lines::separator_addition(line)) {
        close_into(parts_.text_before_header);
        first_separator_.assign(line);
        state_ = State::kTitle;
        return Step::kMore;
      }
      if (!is_comment_or_empty(line)) return Step::kForeign;
      persons_lines_.keep(line, arena_);
      return Step::kMore;

    case State::kTitle:
      if (const std::optional<std::string_view> addition =
              lines::addition_after(line, format::kTitleLine)) {
        const std::string_view separator = first_separator_;
        keep_addition(0, *lines::separator_addition(separator));
        for (const std::string& before : before_title_) {
          persons_lines_.keep(before, arena_);
        }
        close_into(parts_.header.lines_after[0]);
        keep_addition(format::kHeaderTitle, *addition);
        if (!stands_as_written(separator, format::kSeparatorLine) ||
            !stands_as_written(line, format::kTitleLine)) {
          parts_.header_differs = true;
        }
        state_ = State::kLines;
        return Step::kMore;
      }
      if (lines::separator_addition(line)) {
        // What began like the header was a box of a person's before it:
        // this separator opens the header.
        persons_lines_.keep(first_separator_, arena_);
        for (const std::string& before : before_title_) {
          persons_lines_.keep(before, arena_);
        }
        close_into(parts_.text_before_header);
        before_title_.clear();
        first_separator_.assign(line);
        return Step::kMore;
      }
      if (!is_comment_or_empty(line)) return Step::kForeign;
      before_title_.emplace_back(line);
      return Step::kMore;

    case State::kLines:
      if (lines::read_size_equate(line)) {
        match_lines(line);
        return Step::kDone;
      }
      // An entry block before the size: no header of the tool's.
      if (after_separator_ && lines::read_equate(line)) return Step::kForeign;
      after_separator_ = lines::separator_addition(line).has_value();
      lines_.emplace_back(line);
      return Step::kMore;
  }
  return Step::kForeign;
}

void OldHeaderReader::match_lines(std::string_view size_line) {
  const std::size_t count = lines_.size();
  // Where the credit goes: after the use line and a lone `;`, empty lines
  // aside.
  std::vector<bool> in_credit_place(count, false);
  int place = 0;  // 1 after the use line, 2 after a lone `;` then
  for (std::size_t at = 0; at < count; ++at) {
    const std::string_view line = lines_[at];
    if (lines::is_empty(line)) continue;
    const int before = place;
    place = 0;
    if (before == 2) {
      in_credit_place[at] = true;
    } else if (lines::addition_after(line, format::kUseLine)) {
      place = 1;
    } else if (before == 1 && lines::addition_after(line, ";")) {
      place = 2;
    }
  }
  // Where this build's credit stands, a line of the credit's form in the
  // credit's place is a person's: the tool wrote its own credit, and the
  // person's line after the lone `;` above it.
  const bool own_credit =
      std::any_of(lines_.begin(), lines_.end(), [](const std::string& line) {
        return lines::addition_after(line, format::kCreditLine).has_value();
      });
  if (own_credit)
    std::fill(in_credit_place.begin(), in_credit_place.end(), false);
  const auto matches = [&](std::size_t at, std::size_t matched) {
    bool another_build = false;
    return addition_if_header_line(lines_[at], kFirstMatched + matched,
                                   in_credit_place[at], another_build)
        .has_value();
  };
  // The most of the tool's lines that can be matched, in order, to the
  // lines from `at` on from the tool's line `matched` on: what a person
  // added between them is theirs, wherever it stands.
  std::vector<std::array<std::uint32_t, kMatched + 1>> most(count + 1);
  for (std::size_t at = count + 1; at-- > 0;) {
    for (std::size_t matched = kMatched + 1; matched-- > 0;) {
      if (at == count || matched == kMatched) {
        most[at][matched] = 0;
      } else if (matches(at, matched)) {
        most[at][matched] = 1 + most[at + 1][matched + 1];
      } else {
        most[at][matched] =
            std::max(most[at + 1][matched], most[at][matched + 1]);
      }
    }
  }
  // Back from the start: each line is the tool's where that gives the
  // most, the earliest such; every other line is a person's, kept where
  // it stood.
  std::size_t current = format::kHeaderTitle;
  std::size_t matched = 0;
  std::size_t lines_matched = 0;
  for (std::size_t at = 0; at < count; ++at) {
    const std::string_view line = lines_[at];
    bool taken = false;
    for (;;) {
      if (matched < kMatched && matches(at, matched) &&
          most[at][matched] == 1 + most[at + 1][matched + 1]) {
        taken = true;
        break;
      }
      if (most[at + 1][matched] == most[at][matched]) break;
      ++matched;  // that line of the tool's is missing
    }
    if (!taken) {
      persons_lines_.keep(line, arena_);
      continue;
    }
    const std::size_t header_line = kFirstMatched + matched;
    bool another_build = false;
    const std::string_view addition = *addition_if_header_line(
        line, header_line, in_credit_place[at], another_build);
    close_into(parts_.header.lines_after[current]);
    keep_addition(header_line, addition);
    const std::string_view fixed = format::kHeaderFixedLines[header_line];
    if (another_build) {
      parts_.credit_of_another_build = true;
    } else if (!stands_as_written(line, fixed)) {
      parts_.header_differs = true;
    }
    current = header_line;
    ++matched;
    ++lines_matched;
  }
  close_into(parts_.header.lines_after[current]);
  if (lines_matched < kMatched) parts_.header_differs = true;

  const std::optional<lines::SizeEquate> size =
      lines::read_size_equate(size_line);
  parts_.jump_table_size = size->size;
  keep_addition(format::kHeaderSize, size->addition);
  parts_.size_line_differs = !size->as_written;
  lines_.clear();
}

}  // namespace mkromcalls

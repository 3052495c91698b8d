#include "report/record_survey.h"

#include <algorithm>

#include "format/entry_name.h"
#include "messages/messages.h"

namespace mkromcalls {

namespace {

// What a record looks like in a message at most, and what of it is read to
// tell what it is: a record longer than that is told by its start.
constexpr std::size_t kMostShown = 60;
constexpr std::size_t kMostRead = 4096;

// White space as the scanner has it.
bool is_white_space(int byte) {
  return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

bool is_digit(char byte) { return byte >= '0' && byte <= '9'; }

// `bytes` as a message shows a record: carriage returns gone, every run of
// white space one blank, a byte no one can see a question mark, and cut
// with "..." past kMostShown.
std::string shown(std::string_view bytes, bool cut) {
  std::string text;
  bool blank = false;
  for (const char byte : bytes) {
    if (byte == '\r') continue;
    if (is_white_space(static_cast<unsigned char>(byte))) {
      blank = true;
      continue;
    }
    if (blank && !text.empty()) text += ' ';
    blank = false;
    text +=
        static_cast<unsigned char>(byte) < 0x20 || byte == 0x7f ? '?' : byte;
    if (text.size() >= kMostShown) {
      cut = true;
      break;
    }
  }
  if (cut) text += "...";
  return text;
}

// The parts of a record as it stands: its name, whether an = followed, and
// what follows that, up to where the scan ended.
struct RecordParts {
  std::string_view name;
  bool equals = false;
  std::string_view value;
};

RecordParts parts_of(std::string_view record) {
  RecordParts parts;
  std::size_t at = 0;
  while (at < record.size() && !is_white_space(record[at]) &&
         record[at] != '\0') {
    ++at;
  }
  parts.name = record.substr(0, at);
  while (at < record.size() && is_white_space(record[at])) ++at;
  if (at < record.size() && record[at] == '=') {
    parts.equals = true;
    ++at;
    while (at < record.size() && is_white_space(record[at])) ++at;
    parts.value = record.substr(at);
  }
  return parts;
}

// True when the decimal number `value` (a sign, then digits) is past what
// 32 bits hold, so that the scanner reads it as another.
bool past_32_bits(std::string_view value) {
  if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
    value.remove_prefix(1);
  }
  while (!value.empty() && value.front() == '0') value.remove_prefix(1);
  std::size_t digits = 0;
  while (digits < value.size() && is_digit(value[digits])) ++digits;
  return digits > 10 ||
         (digits == 10 && value.substr(0, 10) > std::string_view("4294967295"));
}

}  // namespace

int RecordSurvey::Cursor::byte_at(std::uint64_t offset) {
  if (offset < window_start_ || offset >= window_start_ + window_size_) {
    const std::ptrdiff_t size =
        bytes_.read_at(offset, window_.data(), window_.size());
    window_start_ = offset;
    window_size_ = size > 0 ? static_cast<std::size_t>(size) : 0;
    if (window_size_ == 0) return -1;
  }
  return static_cast<unsigned char>(window_[offset - window_start_]);
}

void RecordSurvey::Cursor::pass_to(std::uint64_t offset) {
  for (; passed_ < offset; ++passed_) {
    const int byte = byte_at(passed_);
    if (byte < 0) break;
    if (byte == '\n') {
      ++lines_;
      line_start_ = -1;
    } else if (line_start_ < 0 && byte != ' ' && byte != '\t' && byte != '\r') {
      line_start_ = byte;
    }
  }
}

RecordSurvey::RecordSurvey(const BytesAtOffsets& list) : cursor_(list) {}

void RecordSurvey::begin(std::int32_t jump_table_size) {
  limit_ = static_cast<std::uint32_t>(jump_table_size) * 4u;
}

void RecordSurvey::scanned(const scan_result& scan, std::uint64_t start,
                           std::uint64_t end, bool entry) {
  if (entry) {
    saw_entry(scan.name.view(), static_cast<std::uint32_t>(scan.value) >> 2);
  }
  std::uint64_t name_start = start;
  while (is_white_space(cursor_.byte_at(name_start))) ++name_start;
  std::uint64_t next = end;
  while (cursor_.byte_at(next) == '\r') ++next;
  const int after = cursor_.byte_at(next);
  const bool clean_end =
      after < 0 || after == 26 || after == '\0' || is_white_space(after);
  // Nearly every record is a plain one: a name, an = and a number of at
  // most nine digits, which no 32 bits can wrap, then white space or the
  // end. It needs no closer look.
  if (entry && clean_end && scan.name.view().size() < kMaxNameLength &&
      end - name_start <= scan.name.view().size() + 12) {
    return;
  }
  std::string record;
  const std::uint64_t size = end - name_start;
  const bool cut = size > kMostRead;
  for (std::uint64_t at = name_start;
       at < name_start + std::min<std::uint64_t>(size, kMostRead); ++at) {
    const int byte = cursor_.byte_at(at);
    if (byte < 0) break;
    if (byte != '\r') record += static_cast<char>(byte);
  }
  const RecordParts parts = parts_of(record);
  const bool long_name = parts.name.size() > kMaxNameLength;
  // A number past 32 bits, or one written negative that gives an entry,
  // reads as another.
  const bool negative =
      !parts.value.empty() && parts.value.front() == '-' &&
      parts.value.find_first_of("123456789") != std::string_view::npos;
  const bool wraps =
      scan.count == 2 && (past_32_bits(parts.value) || (negative && entry));
  if (entry && clean_end && !wraps && !long_name) return;
  cursor_.pass_to(name_start);
  const std::uint64_t line = cursor_.line();
  const bool comment_line = cursor_.line_start() < 0
                                ? !record.empty() && record.front() == ';'
                                : cursor_.line_start() == ';';
  // What is left of a record told, on its line, is that record's.
  if (odd_records_ > 0 && line == told_line_ && scan.count != 2) return;
  messages::OddRecordLine told;
  told.line = line;
  told.name = scan.name.view();
  told.value = scan.value;
  told.call_number = static_cast<std::uint32_t>(scan.value) >> 2;
  told.last_offset = limit_;
  using Kind = messages::OddRecord;
  if (scan.count == 1) {
    // The words of comment lines, which the maker's lists have, are no
    // records.
    if (comment_line) return;
    if (scan.name.empty()) {
      told.kind = Kind::kNulName;
    } else if (parts.name.find('=') != std::string_view::npos) {
      told.kind = Kind::kNameWithEquals;
    } else {
      told.kind = parts.equals ? Kind::kNoNumber : Kind::kNoValue;
    }
  } else if (scan.name.empty()) {
    told.kind = Kind::kNulName;
  } else if (!entry) {
    told.kind = negative ? Kind::kNegative : Kind::kPastTable;
  } else if (long_name) {
    told.kind = Kind::kLongName;
  } else if (comment_line) {
    told.kind = Kind::kCommentEntry;
  } else if (wraps) {
    told.kind = Kind::kPast32Bits;
  } else {
    const std::size_t first_digit = parts.value.find_first_not_of("+-");
    told.kind = parts.value.substr(first_digit == std::string_view::npos
                                       ? parts.value.size()
                                       : first_digit) == "0" &&
                        (after == 'x' || after == 'X')
                    ? Kind::kOtherBase
                    : Kind::kTextAfterNumber;
  }
  // The record as it looks runs on to the end of its line: what stands
  // after it there is its too.
  for (std::uint64_t at = end; record.size() < kMostRead; ++at) {
    const int byte = cursor_.byte_at(at);
    if (byte < 0 || byte == 26 || byte == '\n') break;
    if (byte != '\r') record += static_cast<char>(byte);
  }
  const std::string text = shown(record, cut);
  told.text = text;
  ++odd_records_;
  told_line_ = line;
  if (odd_records_ <= kShown) odd_lines_ += messages::odd_record_line(told);
}

bool RecordSurvey::has_entry(std::string_view name) const {
  return names_.find(name).has_value();
}

void RecordSurvey::saw_entry(std::string_view name, std::uint32_t call_number) {
  bool added = false;
  const std::uint32_t number = names_.add(name, &added);
  if (added) {
    seen_.push_back({call_number, 0});
    return;
  }
  Seen& seen = seen_[number];
  if (seen.repeat == 0) {
    repeated_.push_back({std::string(name), {seen.first_call}});
    seen.repeat = static_cast<std::uint32_t>(repeated_.size());
  }
  repeated_[seen.repeat - 1].calls.push_back(call_number);
}

std::optional<std::string_view> RecordSurvey::entry_at(
    std::uint32_t call_number) {
  if (by_call_.size() != seen_.size()) {
    by_call_.resize(seen_.size());
    for (std::uint32_t at = 0; at < by_call_.size(); ++at) by_call_[at] = at;
    std::stable_sort(by_call_.begin(), by_call_.end(),
                     [this](std::uint32_t one, std::uint32_t other) {
                       return seen_[one].first_call < seen_[other].first_call;
                     });
  }
  const auto found =
      std::lower_bound(by_call_.begin(), by_call_.end(), call_number,
                       [this](std::uint32_t at, std::uint32_t call) {
                         return seen_[at].first_call < call;
                       });
  if (found == by_call_.end() || seen_[*found].first_call != call_number) {
    return std::nullopt;
  }
  return names_.name(*found);
}

std::string RecordSurvey::text() const {
  if (odd_records_ == 0 && repeated_.empty()) return {};
  std::string text = odd_lines_;
  if (odd_records_ > kShown) {
    text += messages::more_odd_records_line(odd_records_ - kShown);
  }
  for (std::size_t at = 0; at < repeated_.size() && at < kShown; ++at) {
    text += messages::given_twice_line(repeated_[at].name, repeated_[at].calls);
  }
  if (repeated_.size() > kShown) {
    text += messages::more_given_twice_line(repeated_.size() - kShown);
  }
  text += "\n";
  return text;
}

}  // namespace mkromcalls

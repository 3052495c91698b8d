#include "change_report.h"

namespace mkromcalls {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string call_number_text(std::uint32_t call_number) {
  char digits[8];
  std::size_t start = sizeof digits;
  do {
    digits[--start] = "0123456789ABCDEF"[call_number & 0xFu];
    call_number >>= 4;
  } while (call_number != 0);
  return {digits + start, sizeof digits - start};
}

void ChangeReport::moved(std::string_view name, std::uint32_t old_call_number,
                         std::uint32_t new_call_number) {
  moved_lines_ += "Moved: ";
  moved_lines_ += name;
  moved_lines_ += " from ";
  moved_lines_ += call_number_text(old_call_number);
  moved_lines_ += " to ";
  moved_lines_ += call_number_text(new_call_number);
  moved_lines_ += ".";
  moved_lines_ += kLineEnd;
}

void ChangeReport::unknown_move(std::string_view name,
                                std::uint32_t new_call_number) {
  moved_lines_ += name;
  moved_lines_ += " is at ";
  moved_lines_ += call_number_text(new_call_number);
  moved_lines_ += "; its old block gave no call number.";
  moved_lines_ += kLineEnd;
}

void ChangeReport::added(std::string_view name) {
  if (added_ < kNewNamesShown) {
    if (added_ > 0) added_names_ += ", ";
    added_names_ += name;
  }
  ++added_;
}

void ChangeReport::gone(std::string_view name,
                        std::optional<std::uint32_t> old_call_number,
                        bool notes_kept) {
  gone_lines_ += "Gone: ";
  gone_lines_ += name;
  if (old_call_number) {
    gone_lines_ += " (was ";
    gone_lines_ += call_number_text(*old_call_number);
    gone_lines_ += ")";
  }
  if (notes_kept) {
    gone_lines_ += "; its notes are kept at the end of romcalls.h";
  }
  gone_lines_ += ".";
  gone_lines_ += kLineEnd;
}

void ChangeReport::sizes(std::optional<std::int32_t> old_size,
                         std::int32_t new_size) {
  old_size_ = old_size;
  new_size_ = new_size;
  sizes_known_ = true;
}

bool ChangeReport::any() const {
  return !gone_lines_.empty() || !moved_lines_.empty() || added_ > 0 ||
         (sizes_known_ && old_size_ && *old_size_ != new_size_);
}

std::string ChangeReport::text() const {
  std::string text = gone_lines_ + moved_lines_;
  if (added_ > 0) {
    text += "New: " + std::to_string(added_) +
            (added_ == 1 ? " entry: " : " entries: ") + added_names_;
    if (added_ > kNewNamesShown) {
      text += " and " + std::to_string(added_ - kNewNamesShown) + " more";
    }
    text += ".";
    text += kLineEnd;
  }
  if (text.empty()) {
    text = "No entry is gone, moved or new.";
    text += kLineEnd;
  }
  if (sizes_known_ && old_size_ && *old_size_ != new_size_) {
    text += "JUMP_TABLE_SIZE is now " + std::to_string(new_size_) + " (was " +
            std::to_string(*old_size_) + ").";
    text += kLineEnd;
  }
  return text + std::string(kLineEnd);
}

}  // namespace mkromcalls

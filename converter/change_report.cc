#include "change_report.h"

#include <algorithm>

#include "messages.h"

namespace mkromcalls {

void ChangeReport::moved(std::string_view name, std::uint32_t old_call_number,
                         std::uint32_t new_call_number) {
  moved_lines_ += messages::moved_line(name, old_call_number, new_call_number);
}

void ChangeReport::unknown_move(std::string_view name,
                                std::uint32_t new_call_number) {
  moved_lines_ += messages::unknown_move_line(name, new_call_number);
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
  gone_lines_ += messages::gone_line(name, old_call_number, notes_kept);
}

void ChangeReport::sizes(std::optional<std::int32_t> old_size,
                         std::int32_t new_size) {
  old_size_ = old_size;
  new_size_ = new_size;
}

bool ChangeReport::size_changed() const {
  return old_size_ && new_size_ && *old_size_ != *new_size_;
}

bool ChangeReport::any() const {
  return !gone_lines_.empty() || !moved_lines_.empty() || added_ > 0 ||
         size_changed();
}

std::string ChangeReport::text() const {
  std::string text = gone_lines_ + moved_lines_;
  if (added_ > 0) {
    text += messages::new_entries_line(added_, added_names_,
                                       std::min(added_, kNewNamesShown));
  }
  if (text.empty()) text = messages::kNothingChangedLine.view();
  if (size_changed()) text += messages::new_size_line(*old_size_, *new_size_);
  text += messages::kReportEnd.view();
  return text;
}

}  // namespace mkromcalls

/*
 * Turns each reported change into finished text or a count as it arrives, so that text() only has
 * to join the pieces. Calls of different kinds may come in any order, because each kind has its
 * own store and the report's order is set in text() alone. The wording comes from messages, which
 * is told through would() where a line depends on the mood.
 */
#include "change_report.h"

#include <algorithm>

#include "messages.h"

namespace mkromcalls {

void ChangeReport::NameList::add(std::string_view name) {
  // Past the tenth name only the count grows: after twelve calls `names` holds ten and `count` is
  // 12.
  if (count < kNewNamesShown) {
    if (count > 0) names += ", ";
    names += name;
  }
  ++count;
}

void ChangeReport::moved(std::string_view name, std::uint32_t old_call_number,
                         std::uint32_t new_call_number) {
  moved_lines_ += messages::moved_line(name, old_call_number, new_call_number);
  ++moved_;
}

void ChangeReport::unknown_move(std::string_view name,
                                std::uint32_t new_call_number) {
  if (unknown_ < kNewNamesShown) {
    unknown_lines_ += messages::unknown_move_line(name, new_call_number);
  }
  ++unknown_;
}

void ChangeReport::added(std::string_view name) { added_.add(name); }

void ChangeReport::came_back(std::string_view name) { came_back_.add(name); }

void ChangeReport::gone(std::string_view name,
                        std::optional<std::uint32_t> old_call_number,
                        bool notes_kept) {
  gone_lines_ +=
      messages::gone_line(name, old_call_number, notes_kept, would());
  ++gone_;
}

void ChangeReport::sizes(std::optional<std::int32_t> old_size,
                         std::int32_t new_size) {
  old_size_ = old_size;
  new_size_ = new_size;
}

bool ChangeReport::size_changed() const {
  // Both sizes must be known before they are read; without an old one there is no change to tell.
  return old_size_ && new_size_ && *old_size_ != *new_size_;
}

// Entries that came back do not count here by themselves, only through added().
bool ChangeReport::any() const {
  return gone_ > 0 || moved_ > 0 || unknown_ > 0 || added_.count > 0 ||
         size_changed();
}

std::string ChangeReport::text() const {
  std::string text = gone_lines_ + moved_lines_ + unknown_lines_;
  if (unknown_ > kNewNamesShown) {
    text += messages::more_unknown_moves_line(unknown_ - kNewNamesShown);
  }
  if (gone_ > 0 || moved_ > 0) {
    text += messages::what_it_means_line(gone_ > 0, moved_ > 0, would());
  }
  if (added_.count > 0) {
    text += messages::new_entries_line(added_.count, added_.names,
                                       std::min(added_.count, kNewNamesShown));
  }
  if (came_back_.count > 0) {
    text += messages::came_back_line(came_back_.count, came_back_.names,
                                     std::min(came_back_.count, kNewNamesShown),
                                     would());
  }
  // Tested before the size line is appended, so a run where only the size changed gets both lines.
  if (text.empty()) text = messages::kNothingChangedLine.view();
  if (size_changed()) {
    text += messages::new_size_line(*old_size_, *new_size_, would());
  }
  text += messages::kReportEnd.view();
  return text;
}

}  // namespace mkromcalls

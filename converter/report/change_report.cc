/*
 * Gathers the differences that a conversion finds and turns them into the text shown to the user.
 * Most recording methods append a finished line or a name and raise a counter; possible renames
 * are kept as raw entries and paired only when the text is made. text() joins the groups in a
 * fixed order, whatever order the calls came in, and within a group keeps the order of the calls.
 * Neither text() nor rename_hints() changes the object, so it can be read, added to and read
 * again.
 */
#include "report/change_report.h"

#include <algorithm>

#include "messages/messages.h"

namespace mkromcalls {

// The count goes on after the names stop: twelve calls leave ten names and a count of 12, from
// which the message can tell "and 2 more". A name given twice counts twice.
void ChangeReport::NameList::add(std::string_view name) {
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
  // The eleventh and later ones only raise the counter, and text() gives their number as unknown_
  // - kNewNamesShown.
  if (unknown_ < kNewNamesShown) {
    unknown_lines_ += messages::unknown_move_line(name, new_call_number);
  }
  ++unknown_;
}

void ChangeReport::added(std::string_view name) { added_.add(name); }

// Leaves added_ alone: the entry is listed and counted as new only if added() is called for it as
// well.
void ChangeReport::added_at_noted_call(std::string_view name,
                                       std::uint32_t call_number) {
  added_at_.push_back({call_number, std::string(name)});
}

// Has no counter: text() tells that there were renames from renamed_lines_ not being empty.
void ChangeReport::renamed(std::string_view old_name,
                           std::string_view new_name) {
  renamed_lines_ += messages::renamed_line(old_name, new_name, would());
}

void ChangeReport::came_back(std::string_view name) { came_back_.add(name); }

void ChangeReport::gone(std::string_view name,
                        std::optional<std::uint32_t> old_call_number,
                        bool notes_kept) {
  gone_lines_ +=
      messages::gone_line(name, old_call_number, notes_kept, would());
  ++gone_;
  // Without a call number there is nothing to match a new entry against. The test is on the
  // optional, not its value, so call number 0 is kept like any other.
  if (notes_kept && old_call_number) {
    gone_with_notes_.push_back({*old_call_number, std::string(name)});
  }
}

void ChangeReport::sizes(std::optional<std::int32_t> old_size,
                         std::int32_t new_size) {
  old_size_ = old_size;
  new_size_ = new_size;
}

void ChangeReport::tool_lines_differ(std::string_view name) {
  edited_.add(name);
}

void ChangeReport::uses_gone(std::string_view line,
                             const std::vector<std::string>& names) {
  if (uses_ < kNewNamesShown) {
    use_lines_ += messages::uses_gone_line(line, names, would());
  }
  ++uses_;
}

void ChangeReport::differences(const Differences& differences,
                               bool file_differs) {
  differences_ = differences;
  file_differs_ = file_differs;
}

// A size missing on either side is no change. text() relies on this when it dereferences both
// optionals.
bool ChangeReport::size_changed() const {
  return old_size_ && new_size_ && *old_size_ != *new_size_;
}

// Wider than entries_changed in text(): with only unknown moves or a new size this is true, though
// the text still opens with the line that nothing changed.
bool ChangeReport::any() const {
  return gone_ > 0 || moved_ > 0 || unknown_ > 0 || added_.count > 0 ||
         size_changed();
}

std::string ChangeReport::text() const {
  const bool entries_changed = gone_ > 0 || moved_ > 0 || added_.count > 0;
  std::string text;
  if (!entries_changed) text = messages::kNothingChangedLine;
  text += gone_lines_ + moved_lines_ + unknown_lines_;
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
  text += rename_hints();
  text += renamed_lines_;
  if (from_other_.count > 0) {
    text += messages::from_other_line(
        other_file_, from_other_.count, from_other_.names,
        std::min(from_other_.count, kNewNamesShown), would());
  }
  if (differ_from_other_.count > 0) {
    text += messages::differ_from_other_line(
        other_file_, differ_from_other_.count, differ_from_other_.names,
        std::min(differ_from_other_.count, kNewNamesShown));
  }
  text += use_lines_;
  if (uses_ > kNewNamesShown) {
    text += messages::more_uses_gone_line(uses_ - kNewNamesShown, would());
  }
  // Edited blocks and the other differences are told only when no gone, moved or new entry already
  // accounts for the changed file.
  if (!entries_changed && file_differs_) {
    messages::WhatDiffers what;
    what.entries = edited_.count;
    what.entry_names = edited_.names;
    what.entries_shown = std::min(edited_.count, kNewNamesShown);
    what.header = differences_.header;
    what.credit_of_another_build = differences_.credit_of_another_build;
    // When the size itself changed, the line about the new size below tells it instead.
    what.size_line = differences_.size_line && !size_changed();
    what.lines_retired = differences_.lines_retired;
    what.line_ends = differences_.line_ends;
    what.unknown_moves = unknown_ > 0;
    what.notes_carried = !renamed_lines_.empty() || from_other_.count > 0;
    text += messages::what_differs_line(what, would());
  }
  if (size_changed()) {
    text += messages::new_size_line(*old_size_, *new_size_, would());
  }
  text += messages::kReportEnd;
  return text;
}

void ChangeReport::kept_where_another_stands(std::string_view old_name,
                                             std::string_view new_name,
                                             std::uint32_t call_number) {
  kept_at_.push_back(
      {std::string(old_name), std::string(new_name), call_number});
}

// Both kinds of hint share one limit, gone entries first: 8 of those and 5 kept sets give ten
// lines and a count of 3.
std::string ChangeReport::rename_hints() const {
  std::vector<AtCall> added = added_at_;
  // The binary search below needs this order. Being stable, the sort leaves the entry recorded
  // first in front where two share a call number, and that one is named.
  std::stable_sort(added.begin(), added.end(),
                   [](const AtCall& one, const AtCall& other) {
                     return one.call_number < other.call_number;
                   });
  std::string lines;
  std::size_t hints = 0;
  for (const AtCall& gone : gone_with_notes_) {
    const auto found =
        std::lower_bound(added.begin(), added.end(), gone.call_number,
                         [](const AtCall& entry, std::uint32_t call_number) {
                           return entry.call_number < call_number;
                         });
    // The search gives the first entry not below the number, which may be a higher one: with new
    // entries at 5 and 7, looking for 6 finds 7.
    if (found == added.end() || found->call_number != gone.call_number) {
      continue;
    }
    if (hints < kNewNamesShown) {
      lines +=
          messages::rename_hint_line(gone.name, found->name, gone.call_number);
    }
    ++hints;
  }
  // These come already paired with the entry at their call number, so no search is needed.
  for (const KeptAt& kept : kept_at_) {
    if (hints < kNewNamesShown) {
      lines += messages::kept_rename_hint_line(kept.old_name, kept.new_name,
                                               kept.call_number);
    }
    ++hints;
  }
  if (hints > kNewNamesShown) {
    lines += messages::more_rename_hints_line(hints - kNewNamesShown);
  }
  return lines;
}

}  // namespace mkromcalls

// What a new entry list changed against the include file made from the old
// one: the entries gone, those at another slot, those that are new, and
// the jump-table size, in the lines the tool prints after its summary.
#ifndef MKROMCALLS_CHANGE_REPORT_H_
#define MKROMCALLS_CHANGE_REPORT_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mkromcalls {

/// The changes of one conversion against an older include file, gathered
/// as the entries come and told as text. Its memory grows with the changes
/// (one line each, and a bounded list of new names), never with the list.
class ChangeReport {
 public:
  /// The most new entries named; the others are counted.
  static constexpr std::size_t kNewNamesShown = 10;

  /// An entry whose old block stood at another call number.
  void moved(std::string_view name, std::uint32_t old_call_number,
             std::uint32_t new_call_number);
  /// An entry whose old block gave no call number to compare (its equates
  /// were deleted or changed).
  void unknown_move(std::string_view name, std::uint32_t new_call_number);
  /// An entry that had no block of its own in the old file.
  void added(std::string_view name);
  /// An old block that no entry took: `old_call_number` when its equates
  /// told one, and whether its notes went to the kept section.
  void gone(std::string_view name, std::optional<std::uint32_t> old_call_number,
            bool notes_kept);
  /// The jump-table sizes of the old file (when it told one) and the new.
  void sizes(std::optional<std::int32_t> old_size, std::int32_t new_size);

  /// True when an entry is gone, moved or new, or the size changed.
  bool any() const;

  /// The report: a line for each entry gone, then for each moved, in the
  /// order they came; one for the new entries and one for a new size; or
  /// one line that says nothing changed. Lines end in CR LF.
  std::string text() const;

 private:
  bool size_changed() const;

  std::string gone_lines_;
  std::string moved_lines_;
  std::size_t added_ = 0;
  std::string added_names_;  // the first kNewNamesShown, joined
  std::optional<std::int32_t> old_size_;
  std::optional<std::int32_t> new_size_;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_CHANGE_REPORT_H_

// What a new entry list changed against the include file made from the old
// one: the entries gone, those at another slot, those that are new, and
// the jump-table size, in the lines the tool prints after its summary.
#ifndef MKROMCALLS_REPORT_CHANGE_REPORT_H_
#define MKROMCALLS_REPORT_CHANGE_REPORT_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mkromcalls {

/// The changes of one conversion against an older include file, gathered
/// as the entries come and told as text. Its memory grows with the changes
/// (one line each, and a bounded list of new names), never with the list.
class ChangeReport {
 public:
  /// The most entries named in a list (the new ones, those whose notes
  /// came back) or given a line of their own (those whose old blocks gave
  /// no call number); the others are counted.
  static constexpr std::size_t kNewNamesShown = 10;

  /// Whether the report tells what a run did, or what it would do.
  enum class Mood {
    kDone,   ///< --keep-notes
    kWould,  ///< --check
  };
  explicit ChangeReport(Mood mood = Mood::kDone) : mood_(mood) {}

  /// An entry whose old block stood at another call number.
  void moved(std::string_view name, std::uint32_t old_call_number,
             std::uint32_t new_call_number);
  /// An entry whose old block gave no call number to compare (its equates
  /// were deleted or changed).
  void unknown_move(std::string_view name, std::uint32_t new_call_number);
  /// An entry that had no block of its own in the old file.
  void added(std::string_view name);
  /// A new entry at `call_number`, where an old block with notes stood:
  /// a rename, if that block's entry has gone.
  void added_at_noted_call(std::string_view name, std::uint32_t call_number);
  /// Notes kept at the end by an earlier run for `old_name`, which stood at
  /// `call_number`, where `new_name` now stands with none of its own: a
  /// rename, perhaps, not yet carried.
  void kept_where_another_stands(std::string_view old_name,
                                 std::string_view new_name,
                                 std::uint32_t call_number);
  /// An entry that takes back notes kept at the end of the old file.
  void came_back(std::string_view name);
  /// An old block that no entry took: `old_call_number` when its equates
  /// told one, and whether its notes went to the kept section.
  void gone(std::string_view name, std::optional<std::uint32_t> old_call_number,
            bool notes_kept);
  /// An entry that takes the notes of an old name (--renamed).
  void renamed(std::string_view old_name, std::string_view new_name);
  /// The other file notes are taken from (--notes-from), as named.
  void notes_from(std::string_view file) { other_file_ = file; }
  /// An entry that takes its notes from that file.
  void took_from_other(std::string_view name) { from_other_.add(name); }
  /// An entry whose notes here differ from those in that file.
  void differs_from_other(std::string_view name) {
    differ_from_other_.add(name);
  }
  /// The jump-table sizes of the old file (when it told one) and the new.
  void sizes(std::optional<std::int32_t> old_size, std::int32_t new_size);
  /// An entry at its old call number whose old block's own lines (its
  /// separators, its equates, its empty line) were not as the tool writes
  /// them.
  void tool_lines_differ(std::string_view name);
  /// A line of a person's that uses, under a prefix, entries that have
  /// gone (`names`): the file no longer assembles until it is changed.
  void uses_gone(std::string_view line, const std::vector<std::string>& names);

  /// What else was not as the tool writes it in the old file.
  struct Differences {
    bool header = false;                   ///< one of the header's lines
    bool credit_of_another_build = false;  ///< the credit line
    bool size_line = false;                ///< the size equate
    bool lines_retired = false;  ///< a person's lines that define symbols
    bool line_ends = false;      ///< a mix of line ends, made CR LF
  };
  /// Tells what else differed; and that the new version differs from the
  /// file (`file_differs`), which is what the report then explains where
  /// no entry is gone, moved or new.
  void differences(const Differences& differences, bool file_differs);

  /// True when an entry is gone, moved or new, or the size changed.
  bool any() const;
  /// True when a line of a person's uses a gone entry: romcalls.h does not
  /// assemble.
  bool uses_gone_entries() const { return uses_ > 0; }

  /// The lines on gone entries, or entries whose notes are kept at the
  /// end, that a new entry at their call number may have renamed (the
  /// first kNewNamesShown, then a count of the rest), each ending in LF;
  /// empty when there are none.
  std::string rename_hints() const;

  /// The report: a line for each entry gone, then for each moved, in the
  /// order they came, then for the first of those whose old blocks gave no
  /// call number, and a count of the rest; after them, where any is gone
  /// or moved, one line on what that means for programs; one line each for
  /// the new entries and those whose notes came back; a line for each of
  /// the first gone entries with notes that a new entry stands at the call
  /// number of, which may have been renamed, and a count of the rest; a
  /// line for each entry renamed, one for those that took notes from the
  /// other file, and one for those whose notes differ there; a line for
  /// each of
  /// the first lines of a person's that use gone entries, and a count of
  /// the rest; where no entry is gone, moved or new, one line that says so
  /// and, where the file differs all the same, one that says what does;
  /// then a new size. Lines end in CR LF.
  std::string text() const;

 private:
  // Names joined by ", ", the first kNewNamesShown of them, and a count.
  struct NameList {
    void add(std::string_view name);
    std::size_t count = 0;
    std::string names;
  };

  bool size_changed() const;
  bool would() const { return mood_ == Mood::kWould; }

  Mood mood_;
  std::string gone_lines_;
  std::size_t gone_ = 0;
  std::string moved_lines_;
  std::size_t moved_ = 0;
  std::string unknown_lines_;
  std::size_t unknown_ = 0;
  NameList added_;
  NameList came_back_;
  NameList edited_;
  std::string use_lines_;
  std::size_t uses_ = 0;
  // Where the renames may have been: the new entries at the call numbers
  // of old blocks with notes (as many as those blocks, at most, whatever
  // the list's length), and the gone ones whose notes were kept, in order
  // (notes carried by a rename are not kept).
  struct AtCall {
    std::uint32_t call_number;
    std::string name;
  };
  std::vector<AtCall> added_at_;
  std::vector<AtCall> gone_with_notes_;
  // Sets kept by earlier runs, and the entry at their call number now.
  struct KeptAt {
    std::string old_name;
    std::string new_name;
    std::uint32_t call_number;
  };
  std::vector<KeptAt> kept_at_;
  std::string renamed_lines_;
  std::string other_file_;
  NameList from_other_;
  NameList differ_from_other_;
  Differences differences_;
  bool file_differs_ = false;
  std::optional<std::int32_t> old_size_;
  std::optional<std::int32_t> new_size_;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_REPORT_CHANGE_REPORT_H_

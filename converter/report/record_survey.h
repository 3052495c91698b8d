// Every record of the list accounted for: those after JUMP_TABLE_SIZE that
// give no entry, or not the entry they look like, with their lines and
// why, and the names the list gives more than once, which romcalls.h then
// defines twice. It looks and tells; what the conversion writes stays as
// it is.
#ifndef MKROMCALLS_REPORT_RECORD_SURVEY_H_
#define MKROMCALLS_REPORT_RECORD_SURVEY_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_at_offsets.h"
#include "format/entry_list.h"
#include "format/name_table.h"
#include "format/scanner.h"

namespace mkromcalls {

/// Watches the records of one conversion. Its memory grows with the names
/// of the list's entries, which it holds to find one given twice, and with
/// the lines it will tell, at most kShown of each kind.
class RecordSurvey : public RecordWatcher {
 public:
  /// The most records, and names given twice, told by a line each; the
  /// others are counted.
  static constexpr std::size_t kShown = 10;

  /// Watches the list whose bytes `list` holds, which must last as long:
  /// it reads them again, at the places the scans give, to tell a line's
  /// number and what a record looks like.
  explicit RecordSurvey(const BytesAtOffsets& list);

  void begin(std::int32_t jump_table_size) override;
  void scanned(const scan_result& scan, std::uint64_t start, std::uint64_t end,
               bool entry) override;

  /// How many records give no entry, or not the one they look like.
  std::size_t odd_records() const { return odd_records_; }
  /// True when a name stands for more than one entry.
  bool names_given_twice() const { return !repeated_.empty(); }

  /// The lines that tell them, each ending in LF, then an empty line;
  /// empty when the list holds none.
  std::string text() const;

  /// The first entry of the list at `call_number`, once every record has
  /// come; nothing when none stands there.
  std::optional<std::string_view> entry_at(std::uint32_t call_number);
  /// True when an entry of the list has the name `name`.
  bool has_entry(std::string_view name) const;

 private:
  // The list's bytes read forward, a window at a time, counting lines.
  class Cursor {
   public:
    explicit Cursor(const BytesAtOffsets& bytes) : bytes_(bytes) {}
    // The byte at `offset`, or -1 past the end; moving back is allowed
    // within the window only.
    int byte_at(std::uint64_t offset);
    // Passes over the bytes up to `offset`, counting lines.
    void pass_to(std::uint64_t offset);
    // The line the bytes passed end in, from 1.
    std::uint64_t line() const { return lines_ + 1; }
    // The first byte of that line that is no blank, tab or CR, or -1.
    int line_start() const { return line_start_; }

   private:
    const BytesAtOffsets& bytes_;
    std::array<char, std::size_t{64} * 1024> window_;
    std::uint64_t window_start_ = 0;
    std::size_t window_size_ = 0;
    std::uint64_t passed_ = 0;
    std::uint64_t lines_ = 0;
    int line_start_ = -1;
  };

  // Where an entry's name first stood, and its repeats.
  struct Seen {
    std::uint32_t first_call = 0;
    std::uint32_t repeat = 0;  // in repeated_, plus one; 0 when once
  };
  struct Repeated {
    std::string name;
    std::vector<std::uint32_t> calls;
  };

  // Notes an entry's name and call number; tells a name seen before.
  void saw_entry(std::string_view name, std::uint32_t call_number);

  Cursor cursor_;
  std::uint32_t limit_ = 0;
  // The odd records' lines, and the end of the line the last one told
  // stands on: what is left of it reads as more records, which are its.
  std::size_t odd_records_ = 0;
  std::string odd_lines_;
  std::uint64_t told_line_ = 0;
  // Every entry's name, and what was seen of it, by its number there.
  NameTable names_;
  std::vector<Seen> seen_;
  std::vector<Repeated> repeated_;
  // The entries' places in seen_ in the order of their call numbers, made
  // when first asked for.
  std::vector<std::uint32_t> by_call_;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_REPORT_RECORD_SURVEY_H_

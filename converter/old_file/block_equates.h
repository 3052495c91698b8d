// A block's equates as the old file's reader reads them, held until the
// block ends: which entry owns the block, what a person added to its
// lines and among them, and whether they stood as the tool writes them.
#ifndef MKROMCALLS_OLD_FILE_BLOCK_EQUATES_H_
#define MKROMCALLS_OLD_FILE_BLOCK_EQUATES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "format/include_format.h"
#include "format/include_lines.h"
#include "old_file/notes_arena.h"
#include "old_file/old_file_parts.h"

namespace mkromcalls {

/// The equates of the block being read. The entry it belongs to is the
/// one its equate of the first prefix names (doorsos::, then tios::, then
/// romfunc::), the first such equate where there are two, whatever their
/// order, and its call number the one that equate gives. An equate of
/// another name among them is a person's line.
class BlockEquates {
 public:
  /// The form of an owner named by the Function line, not by an equate.
  static constexpr std::size_t kNoForm =
      std::size(include_format::kEquateForms);
  /// The form of the last equate in the tool's order.
  static constexpr std::size_t kLastForm = kNoForm - 1;

  /// Begins a block owned, so far, by `name`, named by an equate of `form`
  /// (or kNoForm) that gives `call_number`; forgets the block before.
  void begin(std::string_view name, std::size_t form,
             std::optional<std::uint32_t> call_number);

  /// Holds a line of the block's equates until its owner is known.
  void hold(const include_lines::Equate& equate, std::string_view line);

  /// The entry the block belongs to, as far as its equates have come.
  const std::string& owner() const { return owner_; }
  /// The greatest form among the owner's equates held: the last of them in
  /// the tool's order; nothing when it has none.
  std::optional<std::size_t> owners_last_form() const;

  /// Lines of a person's between the closing separator and the first
  /// equate, and those after the equate of each form, to be filled.
  std::string& after_closing() { return after_closing_; }
  std::string& after_equate(std::size_t form) { return after_equate_[form]; }

  /// How the block's equates ended.
  struct Ending {
    /// An equate of another name stood among them.
    bool strays = false;
    /// The block's own lines stood as the tool writes them for its owner
    /// and call number, but for what was added after them.
    bool as_written = false;
  };
  /// Ends the equates at `line` (null at the end of the file): takes what
  /// was added to the owner's equates as the block's, and tells whether
  /// they stood as written, the separators doing so where
  /// `separators_as_written`; what `line` is, the block's empty line or a
  /// line of a person's in its place, is the caller's to tell.
  Ending end(const std::string_view* line, bool separators_as_written);

  /// Calls `each(line)` for every equate line held that names another
  /// entry than the owner, in order.
  template <typename Each>
  void for_each_stray(Each each) const {
    for_each_held(
        [&](const include_lines::Equate& equate, std::string_view line) {
          if (equate.name != owner_) each(line);
        });
  }

  /// The call number the owner's equate gave, if it gave one.
  std::optional<std::uint32_t> call_number() const { return owner_call_; }

  /// Gives `block` what a person added in and around its lines: after its
  /// separators (`opening`, `closing`), on and among its equates; kept in
  /// `arena` and `parts`. Nothing where nothing was added.
  void keep_additions(std::string_view opening, std::string_view closing,
                      OldFileParts::Block& block, OldFileParts& parts,
                      NotesArena& arena) const;

 private:
  // Calls `each(equate, line)` for every equate line held, in order.
  template <typename Each>
  void for_each_held(Each each) const {
    for (std::string_view held = equate_lines_; !held.empty();) {
      const std::size_t end = held.find('\n');
      const std::string_view line = held.substr(0, end);
      held.remove_prefix(end + 1);
      each(*include_lines::read_equate(line), line);
    }
  }

  // What is added to one of a block's equates goes on the new line of the
  // same prefix; a second addition for the same prefix joins the first.
  void add_addition(const include_lines::Equate& equate);

  std::string owner_;
  std::size_t owner_form_ = kNoForm;
  std::optional<std::uint32_t> owner_call_;
  std::array<std::string, kNoForm> equate_additions_;
  std::string after_closing_;
  std::array<std::string, kNoForm> after_equate_;
  std::string equate_lines_;  // the block's equates, each ended by an LF
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_BLOCK_EQUATES_H_

// The ROM calls of a workspace's romcalls.h, read as --show reads it, for
// the language server's answers: each entry's block with its notes, where
// it stands in the file, the names to complete and suggest, and the lines
// of a person's that name a ROM call under another name. The file is read
// again whenever it has changed on disk; it is never written.
#ifndef MKROMCALLS_SERVER_ROM_CALLS_H_
#define MKROMCALLS_SERVER_ROM_CALLS_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_identity.h"
#include "format/name_table.h"
#include "old_file/notes_lookup.h"
#include "old_file/old_notes.h"

namespace mkromcalls::server {

class RomCalls {
 public:
  /// The romcalls.h at `path`, which is read at the first `refresh`.
  explicit RomCalls(std::string path);

  /// How the file stood when last read.
  enum class State {
    kMissing,     ///< no file there
    kUnreadable,  ///< it could not be read
    kForeign,     ///< mkromcalls did not write it
    kRead,
  };

  /// Reads the file again where it came, went or changed since it was
  /// last read; true when it did, and the answers may differ. It may throw
  /// std::bad_alloc.
  bool refresh();
  State state() const { return state_; }
  const std::string& path() const { return path_; }

  /// What the file holds of one name.
  struct Call {
    std::optional<std::uint32_t> call_number;
    /// Its block, or false where only notes kept at the end are left of it
    /// (its entry is gone from exec.inc).
    bool in_block = false;
    /// The block as --show prints it, or the kept notes; LF lines.
    std::string shown;
    /// Of those, the lines between the block's separators: its notes.
    std::string_view notes() const;
  };
  /// The entry `name`, without a prefix; nothing where the file has none.
  std::optional<Call> find(std::string_view name);
  /// True where `name` has a block, false where only kept notes.
  std::optional<bool> has_block(std::string_view name);

  /// The lines of the file where `name`'s block stands, or its kept notes:
  /// [first, end).
  struct Lines {
    std::size_t first = 0;
    std::size_t end = 0;
  };
  std::optional<Lines> lines_of(std::string_view name) const;

  /// A line of a person's that defines `name` as a ROM call (`MY equ
  /// tios::Call+2`): the call, and the line.
  struct Alias {
    std::string_view call;
    std::size_t line = 0;
  };
  std::optional<Alias> alias(std::string_view name) const;

  /// The names of the entries with a block, in the file's order, each once.
  const std::vector<std::string_view>& entries() const { return entries_; }
  /// The names nearest to `name` among the blocks and kept notes, as
  /// --show offers them.
  std::vector<std::string_view> closest(std::string_view name) const;

 private:
  void read();
  void index_lines();

  std::string path_;
  std::optional<FileStamp> stamp_;
  bool read_once_ = false;
  State state_ = State::kMissing;
  std::string bytes_;
  std::unique_ptr<OldNotes> notes_;
  std::unique_ptr<NotesLookup> lookup_;
  std::vector<std::string_view> all_names_;
  std::vector<std::string_view> entries_;
  // Where each block's and kept set's lines stand, by name.
  NameTable placed_names_;
  std::vector<Lines> placed_;
  NameTable kept_names_;
  std::vector<Lines> kept_;
  NameTable alias_names_;
  std::vector<Alias> aliases_;
};

}  // namespace mkromcalls::server

#endif  // MKROMCALLS_SERVER_ROM_CALLS_H_

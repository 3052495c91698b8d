// Reading an older include file's header: the comment and empty lines a
// person put before it, its lines matched in order to the tool's own so
// that every line a person added among them keeps its place and what they
// added after a line of the tool's stays on it, and its size equate.
#ifndef MKROMCALLS_OLD_FILE_OLD_HEADER_READER_H_
#define MKROMCALLS_OLD_FILE_OLD_HEADER_READER_H_

#include <string>
#include <string_view>
#include <vector>

#include "old_file/notes_arena.h"
#include "old_file/old_file_parts.h"
#include "old_file/persons_lines.h"

namespace mkromcalls {

/// Sorts the lines of a file's start, one at a time, into the parts of its
/// header: `text_before_header`, `header`, `jump_table_size` and the flags
/// of what differs from the tool's own header. Uses the arena's open piece
/// while it reads; once done, a new one is open.
class OldHeaderReader {
 public:
  OldHeaderReader(OldFileParts& parts, NotesArena& arena,
                  PersonsLines& persons_lines)
      : parts_(parts), arena_(arena), persons_lines_(persons_lines) {}

  /// What the file is, as far as read.
  enum class Step {
    kMore,     ///< still in the header
    kDone,     ///< the line was the size equate: the header is read
    kForeign,  ///< the file is not the tool's: its header is not
  };
  /// Takes the next line.
  Step line(std::string_view line);

 private:
  enum class State {
    kBeforeHeader,  // comment and empty lines before the header
    kTitle,         // after the header's first separator
    kLines,         // after the title, up to the size equate
  };

  // The lines between the title and the size equate are matched to the
  // tool's header lines; the size equate's line closes them.
  void match_lines(std::string_view size_line);
  // Keeps `addition`, which follows the text of header line `place`.
  void keep_addition(std::size_t place, std::string_view addition);
  // Closes the open piece, if it holds anything, into `pieces`.
  void close_into(TextPieces& pieces);

  OldFileParts& parts_;
  NotesArena& arena_;
  PersonsLines& persons_lines_;
  State state_ = State::kBeforeHeader;
  // The first separator as it stood, and the lines after it before the
  // title: a person's own until the title comes.
  std::string first_separator_;
  std::vector<std::string> before_title_;
  // The lines after the title, until the size equate comes.
  std::vector<std::string> lines_;
  bool after_separator_ = false;  // the last line held was a separator
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_OLD_HEADER_READER_H_

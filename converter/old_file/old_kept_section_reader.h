// Reading the section at the end of an older include file that keeps the
// notes of entries no longer in the list: its heading, found among the
// text between blocks, then its sets, each under its name, and what a
// person added there, as it stands.
#ifndef MKROMCALLS_OLD_FILE_OLD_KEPT_SECTION_READER_H_
#define MKROMCALLS_OLD_FILE_OLD_KEPT_SECTION_READER_H_

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "format/include_format.h"
#include "old_file/notes_arena.h"
#include "old_file/old_file_parts.h"
#include "old_file/persons_lines.h"

namespace mkromcalls {

/// Tells the section's heading, whole, from text that only begins like it:
/// its lines are appended to the arena's open piece, a text piece, as they
/// come, with what a person added to them and among them, until the
/// heading is whole or turns out to be text.
class KeptHeadingReader {
 public:
  KeptHeadingReader(OldFileParts& parts, NotesArena& arena,
                    PersonsLines& persons_lines)
      : parts_(parts), arena_(arena), persons_lines_(persons_lines) {}

  /// True while the heading's first lines have come and not the rest.
  bool reading() const { return lines_ > 0; }
  /// Forgets a heading begun: its lines were text.
  void forget() { lines_ = 0; }

  /// Takes `line` as the heading's first when it is one; false otherwise.
  bool first_line(std::string_view line);

  /// What became of a further line.
  enum class Step {
    kMore,        ///< it was the heading's next line, or a person's among them
    kWhole,       ///< the heading is whole: its lines are cut from the piece
    kNotHeading,  ///< it begins something else: the heading was text
  };
  /// Takes the next line while `reading`.
  Step line(std::string_view line);

  /// Keeps what a person added to the heading just read whole, once the
  /// piece it stood in is closed.
  void keep();

 private:
  static constexpr std::size_t kLines =
      std::size(include_format::kKeptNotesHeading);

  OldFileParts& parts_;
  NotesArena& arena_;
  PersonsLines& persons_lines_;
  // How many of its lines have come, where they begin in the open piece,
  // and what a person added to them and after them.
  std::size_t lines_ = 0;
  std::size_t start_ = 0;
  std::array<std::string, kLines> additions_;
  std::array<std::string, kLines - 1> lines_after_;
};

/// Sorts the lines after the section's heading, one at a time, into
/// `kept_section_text` (before the first set) and `kept`. Uses the arena's
/// open piece, which must be new and open when it starts.
class OldKeptSectionReader {
 public:
  OldKeptSectionReader(OldFileParts& parts, NotesArena& arena,
                       PersonsLines& persons_lines)
      : parts_(parts), arena_(arena), persons_lines_(persons_lines) {}

  /// Takes the next line: a set's name line begins a set, and every other
  /// line is the latest set's (or the section's, before the first).
  void line(std::string_view line);
  /// Closes the latest set, at the end of the file.
  void finish();

 private:
  OldFileParts& parts_;
  NotesArena& arena_;
  PersonsLines& persons_lines_;
  bool in_set_ = false;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_OLD_KEPT_SECTION_READER_H_

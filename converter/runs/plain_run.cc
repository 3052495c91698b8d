#include "runs/plain_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <optional>
#include <string>
#include <utility>

#include "files/backup_copy.h"
#include "files/file_at_offsets.h"
#include "files/rewritten_file.h"
#include "files/write_behind.h"
#include "messages/console.h"
#include "messages/messages.h"
#include "old_file/notes_check.h"
#include "runs/conversion.h"
#include "runs/run_steps.h"

namespace mkromcalls {

namespace {

// What became of the notes in the romcalls.h about to be written anew.
enum class NotesGuard {
  kNoneThere,  // nothing of a person's there, or no file the tool wrote
  kCopied,     // they were, and a copy is in notes_copy
  kNotCopied,  // they are, and no copy could be made: leave the file alone
};

// The copy of the notes this run made: said after Processing..., by a
// function that the conversion calls without arguments.
std::string notes_copy;

// Keeps a copy of romcalls.h beside it before the plain run empties it,
// where it holds something a person wrote. A file that cannot be read, or
// that the tool did not write, is written anew as it always was, and one
// that the run may not write is refused as it always was; one whose
// reading fails, or that there is no memory to open or read, is taken to
// hold notes.
NotesGuard guard_notes() {
  struct stat status;
  if (stat(kIncludeFilePath, &status) != 0 || !S_ISREG(status.st_mode) ||
      access(kIncludeFilePath, W_OK) != 0) {
    return NotesGuard::kNoneThere;
  }
  FileAtOffsets include_file;
  NotesFound found = NotesFound::kSome;
  if (include_file.open(kIncludeFilePath)) {
    try {
      found = look_for_notes(include_file);
    } catch (const std::bad_alloc&) {
    }
    include_file.close();
  } else if (!include_file.out_of_memory()) {
    return NotesGuard::kNoneThere;
  }
  if (found == NotesFound::kNothing || found == NotesFound::kNotTheTools) {
    return NotesGuard::kNoneThere;
  }
  std::optional<std::string> copy;
  try {
    copy = keep_copy(kIncludeFilePath);
  } catch (const std::bad_alloc&) {
  }
  if (!copy) return NotesGuard::kNotCopied;
  notes_copy = std::move(*copy);
  return NotesGuard::kCopied;
}

void print_copy() { print_message(messages::notes_copied(notes_copy)); }

void print_processing_and_copy() {
  print_processing();
  print_copy();
}

}  // namespace

int run_converter(bool quiet) {
  InputFile entry_list;
  bool include_found = false;
  if (!open_entry_list(entry_list, &include_found)) return 0;
  const NotesGuard notes =
      include_found ? guard_notes() : NotesGuard::kNoneThere;
  if (notes == NotesGuard::kNotCopied) {
    print_message(messages::kNotesNotCopied);
    return 0;
  }
  RewrittenFile include_file;
  if (!include_file.open(kIncludeFilePath)) {
    print_message(include_file.out_of_memory() ? messages::kOutOfMemory
                                               : messages::kCannotOpenOutput);
    if (notes == NotesGuard::kCopied) print_copy();
    return 0;
  }

  WriteBehind include_file_writer(include_file);
  void (*const on_key_found)() =
      notes == NotesGuard::kCopied
          ? (quiet ? print_copy : print_processing_and_copy)
          : (quiet ? nullptr : print_processing);
  const ConversionResult result =
      convert(entry_list, include_file_writer, on_key_found);
  // The close can fail on its own: a full disk may show only there.
  const bool written = include_file.close() && !result.write_failed;
  entry_list.close();
  report_failures(result, written);
  // Without the key there was no Processing... to follow.
  if (notes == NotesGuard::kCopied &&
      result.outcome != KeySearch::Outcome::kFound) {
    print_copy();
  }
  return 0;
}

}  // namespace mkromcalls

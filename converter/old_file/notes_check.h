// Whether an include file holds anything a person wrote: what the plain
// run, which writes the file anew, would otherwise destroy.
#ifndef MKROMCALLS_OLD_FILE_NOTES_CHECK_H_
#define MKROMCALLS_OLD_FILE_NOTES_CHECK_H_

#include "files/file_at_offsets.h"
#include "format/scanner.h"

namespace mkromcalls {

/// What a look at an include file found.
enum class NotesFound {
  kNothing,      ///< the tool's file, with nothing of a person's in it
  kSome,         ///< the tool's file, with something a person wrote
  kNotTheTools,  ///< a file whose header is not the tool's
  kReadFailed,   ///< a read failed: nothing can be told
};

/// Reads the include file in `source`, as --keep-notes reads it, until it
/// finds something a person wrote: a block whose notes differ from the
/// fresh template in more than white space, a comment on one of the tool's
/// lines, a line of their own that is not blank, or a kept section. Reads
/// to the end only where there is none; holds a few blocks at a time, never
/// the whole file. May throw std::bad_alloc.
NotesFound look_for_notes(ByteSource& source);

/// The same for bytes that can be read at offsets: a file exactly as the
/// tool writes it is told from the rest at the speed of reading, from
/// several threads where it is large; only other files are read as
/// --keep-notes reads them. May throw std::bad_alloc.
NotesFound look_for_notes(const BytesAtOffsets& bytes);

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_NOTES_CHECK_H_

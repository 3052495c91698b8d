// Setting the process up so that a failed write is an error the run can
// report, never the end of the process or a message in the wrong file.
#ifndef MKROMCALLS_FILES_WRITE_GUARDS_H_
#define MKROMCALLS_FILES_WRITE_GUARDS_H_

namespace mkromcalls {

/// Makes a write to a pipe without a reader, or past the file-size limit,
/// fail with an error instead of ending the process by a signal; and opens
/// the null device on every standard descriptor that was closed at the
/// start, so that no file the run opens takes its number and receives the
/// messages. Call it before anything is opened or written. Never fails:
/// whatever cannot be changed stays as it was.
void guard_writes();

}  // namespace mkromcalls

#endif  // MKROMCALLS_FILES_WRITE_GUARDS_H_

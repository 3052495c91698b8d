// A copy of a file kept beside it before it is written anew, as editors and
// GNU's simple backups keep one (`FILE~`).
#ifndef MKROMCALLS_BACKUP_COPY_H_
#define MKROMCALLS_BACKUP_COPY_H_

namespace mkromcalls {

/// Makes `copy` a complete, byte-exact copy of the file `path`, on the disk:
/// written beside it and put in its place in one step, so that an older
/// copy is replaced only by a whole new one, and stays where that fails
/// (see replacement_file.h). False when the copy could not be made: `path`
/// unreadable, `copy` the same file under another name, not a plain file,
/// or not writable, or a failed read, write or sync.
bool keep_copy(const char* path, const char* copy);

}  // namespace mkromcalls

#endif  // MKROMCALLS_BACKUP_COPY_H_

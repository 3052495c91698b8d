// A copy of a file kept beside it before it is written anew, under the
// names GNU's numbered backups use: `FILE~` first, then `FILE.~1~`,
// `FILE.~2~`, and so on. A copy never takes the place of another.
#ifndef MKROMCALLS_FILES_BACKUP_COPY_H_
#define MKROMCALLS_FILES_BACKUP_COPY_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mkromcalls {

/// The name of the next copy of the file named `base` in a folder that
/// holds `names`: `base~` while that is free, then `base.~N~` with N one
/// more than the highest number among the names of that form, from 1.
std::string next_copy_name(std::string_view base,
                           const std::vector<std::string>& names);

/// Makes a complete, byte-exact copy of the file `path`, on the disk, under
/// the next copy name in its folder: written beside it, synced, and given
/// that name only while no file has it, so that no older copy is ever
/// replaced. The copy's path (with `path`'s folder), or nothing when none
/// could be made: `path` unreadable, a folder that cannot be listed or
/// written, a failed read, write or sync.
std::optional<std::string> keep_copy(const std::string& path);

}  // namespace mkromcalls

#endif  // MKROMCALLS_FILES_BACKUP_COPY_H_

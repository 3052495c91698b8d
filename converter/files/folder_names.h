// The names in a folder, as the system lists them, and the path of the
// folder a run works in.
#ifndef MKROMCALLS_FILES_FOLDER_NAMES_H_
#define MKROMCALLS_FILES_FOLDER_NAMES_H_

#include <optional>
#include <string>
#include <vector>

namespace mkromcalls {

/// Every name in `folder` (a path; "." for the current one), in the
/// system's order, "." and ".." left out; nothing when the folder cannot be
/// listed.
std::optional<std::vector<std::string>> names_in_folder(
    const std::string& folder);

/// The absolute path of the current folder; nothing when the system cannot
/// tell.
std::optional<std::string> current_folder();

}  // namespace mkromcalls

#endif  // MKROMCALLS_FILES_FOLDER_NAMES_H_

/*
 * Lists a folder through opendir and readdir, and asks getcwd for the current folder with a buffer
 * that grows as needed.
 */
#include <dirent.h>
#include <unistd.h>

#include <cerrno>

#include "files/folder_names.h"

namespace mkromcalls {

std::optional<std::vector<std::string>> names_in_folder(
    const std::string& folder) {
  DIR* const listing = opendir(folder.c_str());
  if (listing == nullptr) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* const entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(listing);
  return names;
}

std::optional<std::string> current_folder() {
  std::string path(256, '\0');
  for (;;) {
    if (getcwd(path.data(), path.size()) != nullptr) {
      // Cuts the unused zero bytes after the path.
      path.resize(path.find('\0'));
      return path;
    }
    if (errno != ERANGE) return std::nullopt;
    // ERANGE means the buffer was too small: 256 bytes, then 512, then 1024.
    path.resize(path.size() * 2);
  }
}

}  // namespace mkromcalls

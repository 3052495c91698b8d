/*
 * Lists a folder's names and finds the current folder, giving no value where the search cannot
 * start or the path cannot be had.
 */
#include <windows.h>

#include "files/folder_names.h"

namespace mkromcalls {

std::optional<std::vector<std::string>> names_in_folder(
    const std::string& folder) {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<std::string> names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found) != 0);
  FindClose(search);
  return names;
}

std::optional<std::string> current_folder() {
  const DWORD size = GetCurrentDirectoryA(0, nullptr);
  if (size == 0) return std::nullopt;
  std::string path(size, '\0');
  const DWORD written = GetCurrentDirectoryA(size, path.data());
  // `size` counts the closing null, `written` does not: C:\a gives 5, then 4. Anything not below
  // `size` means the path outgrew the buffer.
  if (written == 0 || written >= size) return std::nullopt;
  path.resize(written);
  return path;
}

}  // namespace mkromcalls

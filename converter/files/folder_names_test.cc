/*
 * Lists a real folder holding two files and a subfolder, then lists it again once it is gone.
 */
#include "files/folder_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "test_folders.h"

namespace mkromcalls {
namespace {

namespace fs = std::filesystem;

TEST(FolderNames, EveryNameButTheFolderAndItsParent) {
  const fs::path folder = testing_support::make_test_folder("names");
  testing_support::write_bytes(folder / "romcalls.h", "x");
  testing_support::write_bytes(folder / "romcalls.h~", "x");
  fs::create_directory(folder / "a space");
  std::optional<std::vector<std::string>> names =
      names_in_folder(folder.string());
  ASSERT_TRUE(names.has_value());
  // The listing comes in the system's order, which can differ between file systems, so it is
  // sorted before comparing.
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names,
            (std::vector<std::string>{"a space", "romcalls.h", "romcalls.h~"}));
  fs::remove_all(folder);
  // A folder that cannot be opened gives no value, which differs from an empty list.
  EXPECT_FALSE(names_in_folder(folder.string()).has_value());
}

}  // namespace
}  // namespace mkromcalls

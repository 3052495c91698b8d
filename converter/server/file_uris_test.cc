/*
 * Checks both directions of the conversion by worked examples, with the cases that depend on the
 * platform under _WIN32.
 */
#include "server/file_uris.h"

#include <gtest/gtest.h>

namespace mkromcalls::server {
namespace {

TEST(FileUris, PathsOfFileUris) {
  EXPECT_EQ(path_of_uri("file:///home/a%20b/rom"), "/home/a b/rom");
  // The scheme's case does not matter, localhost counts as no host, and %2F decodes to a slash.
  EXPECT_EQ(path_of_uri("FILE://localhost/x%2Fy"), "/x/y");
  // The query and the fragment are dropped, and the two encoded bytes come back as raw UTF-8.
  EXPECT_EQ(path_of_uri("file:///caf%C3%A9?q#f"), "/caf\xC3\xA9");
  EXPECT_EQ(path_of_uri("file:///50%"), "/50%");
  EXPECT_EQ(path_of_uri("file:///a%00b"), std::nullopt);
  EXPECT_EQ(path_of_uri("untitled:Untitled-1"), std::nullopt);
  EXPECT_EQ(path_of_uri("https://example.org/x"), std::nullopt);
#ifdef _WIN32
  EXPECT_EQ(path_of_uri("file:///C:/rom/x"), "C:/rom/x");
  EXPECT_EQ(path_of_uri("file://server/share/x"), "//server/share/x");
#else
  EXPECT_EQ(path_of_uri("file://server/share/x"), std::nullopt);
#endif
}

TEST(FileUris, UrisOfPaths) {
  EXPECT_EQ(uri_of_path("/home/a b/romcalls.h"),
            "file:///home/a%20b/romcalls.h");
  EXPECT_EQ(uri_of_path("/x/#%\xC3\xA9"), "file:///x/%23%25%C3%A9");
  // Brackets and the space are encoded on the way out and restored on the way back.
  EXPECT_EQ(path_of_uri(uri_of_path("/odd [name]/r.h")), "/odd [name]/r.h");
#ifdef _WIN32
  EXPECT_EQ(uri_of_path("C:\\rom\\romcalls.h"), "file:///C:/rom/romcalls.h");
#endif
}

}  // namespace
}  // namespace mkromcalls::server

#include "page/page_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace mkromcalls::page {
namespace {

struct NameCase {
  std::string_view file_name;
  // Holds nullopt where the name must pick no format.
  std::optional<PageFormat> format;
};

// clang-format off
const NameCase kNameCases[] = {
    {"reference.html", PageFormat::kHtml},
    {"doc/ROM.HTML", PageFormat::kHtml},
    {"r.htm", PageFormat::kHtml},
    {"notes.md", PageFormat::kMarkdown},
    {"NOTES.Md", PageFormat::kMarkdown},
    {"a.b.md", PageFormat::kMarkdown},
    {"notes.txt", std::nullopt},
    {"notes.markdown", std::nullopt},
    {"reference.html.bak", std::nullopt},
    {"html", std::nullopt},
    {".html", std::nullopt},
    {"doc/.md", std::nullopt},
    {"doc\\.md", std::nullopt},
    {"a.html/notes", std::nullopt},
    {"a.md\\notes", std::nullopt},
    {"", std::nullopt},
};
// clang-format on

TEST(PageWriter, TheEndingPicksTheFormat) {
  for (const NameCase& row : kNameCases) {
    SCOPED_TRACE(row.file_name);
    EXPECT_EQ(format_of(row.file_name), row.format);
  }
}

}  // namespace
}  // namespace mkromcalls::page

#include "page/page_writer.h"

#include <cctype>

#include "page/html_page.h"
#include "page/markdown_page.h"

namespace mkromcalls::page {

namespace {

// True when `name` ends in `ending`, letters of either case alike.
bool ends_in(std::string_view name, std::string_view ending) {
  if (name.size() <= ending.size()) return false;
  name.remove_prefix(name.size() - ending.size());
  for (std::size_t at = 0; at < ending.size(); ++at) {
    if (std::tolower(static_cast<unsigned char>(name[at])) != ending[at]) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<PageFormat> format_of(std::string_view file_name) {
  // The ending of the file's own name: a folder's is none of it.
  const std::size_t folder_end = file_name.find_last_of("/\\");
  if (folder_end != std::string_view::npos) {
    file_name.remove_prefix(folder_end + 1);
  }
  if (ends_in(file_name, ".html") || ends_in(file_name, ".htm")) {
    return PageFormat::kHtml;
  }
  if (ends_in(file_name, ".md")) return PageFormat::kMarkdown;
  return std::nullopt;
}

std::unique_ptr<PageWriter> page_writer(PageFormat format, BlockWriter& out) {
  if (format == PageFormat::kHtml) return std::make_unique<HtmlPage>(out);
  return std::make_unique<MarkdownPage>(out);
}

}  // namespace mkromcalls::page

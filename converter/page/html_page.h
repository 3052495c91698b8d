// The reference as one HTML file that loads nothing from outside: every
// entry an element, with its name for an id, found as a person types.
#ifndef MKROMCALLS_PAGE_HTML_PAGE_H_
#define MKROMCALLS_PAGE_HTML_PAGE_H_

#include <string>
#include <string_view>

#include "format/include_writer.h"
#include "page/page_text.h"
#include "page/page_writer.h"

namespace mkromcalls::page {

/// Writes the HTML page: its head, with a Content-Security-Policy that
/// allows only its own style and script, at once; then a section for each
/// entry (its id the entry's name, NAME-2 for a second of the name), the
/// kept sets, and, at its end, how far the notes have come, which its
/// style shows first, and the script. Everything a person typed is text.
class HtmlPage : public PageWriter {
 public:
  explicit HtmlPage(BlockWriter& out);
  void file_text(FilePlace place, std::string_view lines) override;
  void entry(const PageEntry& entry) override;
  void kept(const KeptPageSet& set) override;
  void end(const PageFigures& figures) override;

 private:
  // A <pre> of `kind` that holds `lines` as text; nothing where there are
  // none.
  void put_pre(std::string_view kind, std::string_view lines);
  // The start of the section of `name` (`start` up to its id), with or
  // without the mark of a person's lines, and its heading, which links to
  // it.
  void put_section_start(std::string_view start, std::string_view name,
                         bool noted, std::string_view heading_tag);

  BlockWriter& out_;
  PageIds ids_;
  bool kept_begun_ = false;
  std::string text_;  // what is being made, its room used again
};

}  // namespace mkromcalls::page

#endif  // MKROMCALLS_PAGE_HTML_PAGE_H_

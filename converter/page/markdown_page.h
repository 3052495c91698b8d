// The reference as a Markdown page for a repository's forge: a heading for
// each entry, its call number and equates, the notes as a person typed
// them, and a table of contents of the entries with notes.
#ifndef MKROMCALLS_PAGE_MARKDOWN_PAGE_H_
#define MKROMCALLS_PAGE_MARKDOWN_PAGE_H_

#include <string>
#include <string_view>

#include "format/include_writer.h"
#include "page/page_text.h"
#include "page/page_writer.h"

namespace mkromcalls::page {

/// Writes the Markdown page, read as CommonMark: a heading for each entry,
/// the notes and equates in code blocks, which render as typed, with no
/// markup of a person's; then the kept sets, how far the notes have come,
/// and the contents of the entries with notes, linked by the anchors a
/// forge makes.
class MarkdownPage : public PageWriter {
 public:
  explicit MarkdownPage(BlockWriter& out);
  void file_text(FilePlace place, std::string_view lines) override;
  void entry(const PageEntry& entry) override;
  void kept(const KeptPageSet& set) override;
  void end(const PageFigures& figures) override;

 private:
  // A heading of `level` that says `text`; its anchor, which lasts until
  // the next heading.
  std::string_view put_heading(std::string_view level, std::string_view text);
  // A code block that holds `lines`; nothing where there are none.
  void put_code(std::string_view lines);
  // Makes `before`, the call number as code, and `after` the text to put.
  void put_call_line(std::string_view before, std::uint32_t call_number,
                     std::string_view after);

  BlockWriter& out_;
  ForgeAnchors anchors_;
  bool kept_begun_ = false;
  // The entries with notes, and the anchors of their headings: a line
  // each, one after the other, which takes the least room.
  std::string contents_;
  std::string text_;
};

}  // namespace mkromcalls::page

#endif  // MKROMCALLS_PAGE_MARKDOWN_PAGE_H_

/*
 * Writes the page heading by heading as the calls come in, and gathers in contents_ the name and
 * anchor of each noted entry, so that end can link to them from a list at the bottom. Every
 * heading has to be given to anchors_ in the order it stands on the page, even where its anchor is
 * not used, since a repeated text gets its anchor by count. The methods share text_, so what it
 * holds must be put before a helper starts it over.
 */
#include "page/markdown_page.h"

#include <string_view>

#include "page/page_texts.h"

namespace mkromcalls::page {

MarkdownPage::MarkdownPage(BlockWriter& out) : out_(out) {
  // The page's own headings take anchors among the entries' in the order
  // they stand, so an entry may take the one a heading of the page would
  // have: nothing links to those before the contents, which know them.
  text_.assign("# ");
  text_ += texts::kTitle;
  text_ += "\n\n";
  text_ += texts::kOverviewHeading;
  text_ +=
      ", and the contents of the entries with notes, are at the end of "
      "the page.\n\n";
  // The title is put without put_heading, so its anchor is counted here; the result is not needed.
  anchors_.next(texts::kTitle);
  out_.put(text_);
}

std::string_view MarkdownPage::put_heading(std::string_view level,
                                           std::string_view text) {
  text_.assign(level);
  text_ += ' ';
  append_markdown_text(text_, text);
  text_ += "\n\n";
  out_.put(text_);
  // The forge makes the anchor of the text as it renders: as typed.
  text_.clear();
  append_markdown_code(text_, text);
  return anchors_.next(text_);
}

void MarkdownPage::put_code(std::string_view lines) {
  if (lines.empty()) return;
  const std::string fence = fence_for(lines);
  text_.assign(fence);
  text_ += '\n';
  append_markdown_code(text_, lines);
  // A closing fence counts only at the start of a line, so a last line without an end gets one.
  if (text_.back() != '\n') text_ += '\n';
  text_ += fence;
  text_ += "\n\n";
  out_.put(text_);
}

// Leaves the line in text_ without putting it: entry still adds the offset, while kept puts it as
// it is.
void MarkdownPage::put_call_line(std::string_view before,
                                 std::uint32_t call_number,
                                 std::string_view after) {
  text_.assign(before);
  text_ += '`';
  append_call(text_, call_number);
  text_ += '`';
  text_ += after;
}

void MarkdownPage::file_text(FilePlace place, std::string_view lines) {
  put_heading(
      "##", place == FilePlace::kTop ? texts::kTopHeading : texts::kEndHeading);
  put_code(lines);
}

void MarkdownPage::entry(const PageEntry& entry) {
  const std::string_view anchor = put_heading("##", entry.name);
  if (entry.noted) {
    // Neither holds a line end: a name ends at white space.
    contents_ += entry.name;
    contents_ += '\n';
    contents_ += anchor;
    contents_ += '\n';
  }
  put_call_line({}, entry.call_number, texts::kBeforeOffset);
  append_number(text_, entry.offset);
  text_ += "\n\n";
  if (!entry.has_notes) {
    text_ += texts::kNoNotes;
    text_ += "\n\n";
  }
  out_.put(text_);
  if (entry.has_notes) put_code(entry.notes);
  put_code(entry.equates);
  put_code(entry.text_after);
}

void MarkdownPage::kept(const KeptPageSet& set) {
  if (!kept_begun_) {
    put_heading("##", texts::kKeptHeading);
    kept_begun_ = true;
  }
  put_heading("###", set.name);
  if (set.call_number) {
    put_call_line(texts::kWasAt, *set.call_number, "\n\n");
    out_.put(text_);
  }
  put_code(set.lines);
}

void MarkdownPage::end(const PageFigures& figures) {
  put_heading("##", texts::kOverviewHeading);
  const auto figure = [this](std::string_view what, std::size_t count) {
    text_.assign("- ");
    text_ += what;
    text_ += ": ";
    append_number(text_, static_cast<std::int64_t>(count));
    text_ += '\n';
    out_.put(text_);
  };
  for_each_figure(figures, figure);
  out_.put("\n");
  put_heading("##", texts::kContentsHeading);
  if (contents_.empty()) {
    text_.assign(texts::kNoContents);
    text_ += '\n';
    out_.put(text_);
    return;
  }
  std::string_view rest = contents_;
  while (!rest.empty()) {
    // Both ends are found, as entry adds the name and the anchor together, each with its LF. For
    // an entry A, rest begins "A\na\n": name_end is 1 and anchor_end 3, the anchor is the 3 - 1 -
    // 1 = 1 byte from 2 on, and 4 bytes are dropped.
    const std::size_t name_end = rest.find('\n');
    const std::size_t anchor_end = rest.find('\n', name_end + 1);
    text_.assign("- [");
    append_markdown_text(text_, rest.substr(0, name_end));
    text_ += "](#";
    append_percent_encoded(
        text_, rest.substr(name_end + 1, anchor_end - name_end - 1));
    text_ += ")\n";
    out_.put(text_);
    rest.remove_prefix(anchor_end + 1);
  }
}

}  // namespace mkromcalls::page

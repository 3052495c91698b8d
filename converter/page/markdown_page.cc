#include "page/markdown_page.h"

#include <utility>

#include "format/include_writer.h"

namespace mkromcalls::page {

namespace {

constexpr std::string_view kTitle = "ROM calls";
constexpr std::string_view kKeptHeading =
    "Notes kept for entries no longer in exec.inc";
constexpr std::string_view kOverviewHeading = "How far the notes have come";
constexpr std::string_view kContentsHeading = "Contents";
constexpr std::string_view kTopHeading = "At the top of romcalls.h";
constexpr std::string_view kEndHeading = "At the end of romcalls.h";

std::string call_text(std::uint32_t call_number) {
  return std::string(include_format::kCallPrefix) +
         call_number_digits(call_number);
}

}  // namespace

MarkdownPage::MarkdownPage(BlockWriter& out) : out_(out) {
  // The page's own headings take anchors among the entries' in the order
  // they stand, so an entry may take the one a heading of the page would
  // have: nothing links to those before the contents, which know them.
  text_ = "# ";
  text_ += kTitle;
  text_ += "\n\nHow far the notes have come, and the contents of the "
           "entries with notes, are at the end of the page.\n\n";
  anchors_.next(kTitle);
  out_.put(text_);
}

std::string MarkdownPage::put_heading(std::string_view level,
                                      std::string_view text) {
  text_ = level;
  text_ += ' ';
  append_markdown_text(text_, text);
  text_ += "\n\n";
  out_.put(text_);
  // The forge makes the anchor of the text as it renders: as typed.
  std::string rendered;
  append_markdown_code(rendered, text);
  return anchors_.next(rendered);
}

void MarkdownPage::put_code(std::string_view lines) {
  if (lines.empty()) return;
  const std::string fence = fence_for(lines);
  text_ = fence + "\n";
  append_markdown_code(text_, lines);
  if (text_.back() != '\n') text_ += '\n';
  text_ += fence + "\n\n";
  out_.put(text_);
}

void MarkdownPage::file_text(FilePlace place, std::string_view lines) {
  put_heading("##", place == FilePlace::kTop ? kTopHeading : kEndHeading);
  put_code(lines);
}

void MarkdownPage::entry(const PageEntry& entry) {
  std::string anchor = put_heading("##", entry.name);
  if (entry.noted) contents_.emplace_back(entry.name, std::move(anchor));
  text_ = "`" + call_text(entry.call_number) + "` · offset " +
          std::to_string(entry.offset) + "\n\n";
  out_.put(text_);
  if (entry.has_notes) {
    put_code(entry.notes);
  } else {
    out_.put("No notes yet.\n\n");
  }
  put_code(entry.equates);
  put_code(entry.text_after);
}

void MarkdownPage::kept(const KeptPageSet& set) {
  if (!kept_begun_) {
    put_heading("##", kKeptHeading);
    kept_begun_ = true;
  }
  put_heading("###", set.name);
  if (set.call_number) {
    text_ = "was `" + call_text(*set.call_number) + "`\n\n";
    out_.put(text_);
  }
  put_code(set.lines);
}

void MarkdownPage::end(const PageFigures& figures) {
  put_heading("##", kOverviewHeading);
  text_ = "- Entries in exec.inc: " + std::to_string(figures.entries) +
          "\n- With notes: " + std::to_string(figures.with_notes) +
          "\n- Without notes: " +
          std::to_string(figures.entries - figures.with_notes) +
          "\n- Sets kept for entries no longer in exec.inc: " +
          std::to_string(figures.kept_sets) + "\n";
  if (figures.gone_blocks > 0) {
    text_ += "- Blocks with notes of entries no longer in exec.inc: " +
             std::to_string(figures.gone_blocks) + "\n";
  }
  text_ += "\n";
  out_.put(text_);
  put_heading("##", kContentsHeading);
  if (contents_.empty()) {
    out_.put("No entry has notes yet.\n");
    return;
  }
  for (const auto& [name, anchor] : contents_) {
    text_ = "- [";
    append_markdown_text(text_, name);
    text_ += "](#" + percent_encoded(anchor) + ")\n";
    out_.put(text_);
  }
}

}  // namespace mkromcalls::page

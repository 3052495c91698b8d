#include "page/html_page.h"

#include <string>

#include "format/include_writer.h"
#include "page/html_texts.h"
#include "page/page_text.h"

namespace mkromcalls::page {

namespace {

std::string call_text(std::uint32_t call_number) {
  return std::string(include_format::kCallPrefix) +
         call_number_digits(call_number);
}

}  // namespace

HtmlPage::HtmlPage(BlockWriter& out) : out_(out) {
  out_.put(html::kHeadStart);
  out_.put({html::kStyleDigest.data(), html::kStyleDigest.size()});
  out_.put(html::kAfterStyleDigest);
  out_.put({html::kScriptDigest.data(), html::kScriptDigest.size()});
  out_.put(html::kAfterScriptDigest);
  out_.put(html::kStyle);
  out_.put(html::kAfterStyle);
}

void HtmlPage::put_pre(std::string_view kind, std::string_view lines) {
  if (lines.empty()) return;
  text_ = "<pre class=\"";
  text_ += kind;
  text_ += "\">";
  append_html_text(text_, lines.back() == '\n' ? lines.substr(0, lines.size() - 1)
                                               : lines);
  text_ += "</pre>\n";
  out_.put(text_);
}

void HtmlPage::put_heading(std::string_view tag, std::string_view id,
                           std::string_view name) {
  text_ = "<";
  text_ += tag;
  text_ += "><a href=\"#";
  append_html_text(text_, percent_encoded(id));
  text_ += "\">";
  append_html_text(text_, name);
  text_ += "</a></";
  text_ += tag;
  text_ += ">\n";
  out_.put(text_);
}

void HtmlPage::file_text(FilePlace place, std::string_view lines) {
  out_.put(place == FilePlace::kTop ? html::kTopTextStart : html::kEndTextStart);
  put_pre("text", lines);
  out_.put("</section>\n");
}

void HtmlPage::entry(const PageEntry& entry) {
  const std::string id = ids_.next(entry.name);
  text_ = "<section class=\"entry\" id=\"";
  append_html_text(text_, id);
  text_ += entry.noted ? "\" data-notes>\n" : "\">\n";
  out_.put(text_);
  put_heading("h2", id, entry.name);
  text_ = "<p class=\"call\"><code>" + call_text(entry.call_number) +
          "</code> &middot; offset " + std::to_string(entry.offset) + "</p>\n";
  out_.put(text_);
  if (entry.has_notes) {
    put_pre("notes", entry.notes);
  } else {
    out_.put(html::kNoNotes);
  }
  put_pre("equates", entry.equates);
  put_pre("text", entry.text_after);
  out_.put("</section>\n");
}

void HtmlPage::kept(const KeptPageSet& set) {
  if (!kept_begun_) {
    out_.put(html::kEntriesEnd);
    out_.put(html::kKeptStart);
    kept_begun_ = true;
  }
  const std::string id = ids_.next(set.name);
  text_ = "<section class=\"kept-set\" id=\"";
  append_html_text(text_, id);
  text_ += "\" data-notes>\n";
  out_.put(text_);
  put_heading("h3", id, set.name);
  if (set.call_number) {
    text_ = "<p class=\"call\">was <code>" + call_text(*set.call_number) +
            "</code></p>\n";
    out_.put(text_);
  }
  put_pre("notes", set.lines);
  out_.put("</section>\n");
}

void HtmlPage::end(const PageFigures& figures) {
  if (kept_begun_) {
    out_.put(html::kKeptEnd);
  } else {
    out_.put(html::kEntriesEnd);
  }
  out_.put(html::kOverviewStart);
  const auto figure = [this](std::string_view what, std::size_t count) {
    text_ = "<dt>";
    text_ += what;
    text_ += "</dt><dd>" + std::to_string(count) + "</dd>\n";
    out_.put(text_);
  };
  figure("Entries in exec.inc", figures.entries);
  figure("With notes", figures.with_notes);
  figure("Without notes", figures.entries - figures.with_notes);
  figure("Sets kept for entries no longer in exec.inc", figures.kept_sets);
  if (figures.gone_blocks > 0) {
    figure("Blocks with notes of entries no longer in exec.inc",
           figures.gone_blocks);
  }
  out_.put(html::kOverviewEnd);
  out_.put(html::kScriptStart);
  out_.put(html::kScript);
  out_.put(html::kPageEnd);
}

}  // namespace mkromcalls::page

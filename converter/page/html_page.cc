/*
 * Writes the page piece by piece as its calls come in. The constructor puts the head and leaves
 * the main element open, file_text and entry put sections into it, the first kept closes it and
 * opens the section of the kept sets, and end closes whichever is open before the figures and the
 * script. So the calls must come in that order, with end last and once. The methods share text_,
 * which each piece starts over, so what it holds must be put before a helper is called.
 */
#include "page/html_page.h"

#include <string>

#include "page/html_texts.h"
#include "page/page_text.h"
#include "page/page_texts.h"

namespace mkromcalls::page {

HtmlPage::HtmlPage(BlockWriter& out) : out_(out) {
  out_.put(html::kHeadStart);
  // The digest is an array of 44 characters with no null at its end, so its length is passed with
  // it.
  out_.put({html::kStyleDigest.data(), html::kStyleDigest.size()});
  out_.put(html::kAfterStyleDigest);
  out_.put({html::kScriptDigest.data(), html::kScriptDigest.size()});
  out_.put(html::kAfterScriptDigest);
  out_.put(texts::kTitle);
  out_.put(html::kAfterTitle);
  // Nothing may come between the tags and the style, not even a line end: the digest in the policy
  // is of exactly these bytes.
  out_.put(html::kStyle);
  out_.put(html::kAfterStyle);
  out_.put(texts::kTitle);
  out_.put(html::kAfterHeading);
}

void HtmlPage::put_pre(std::string_view kind, std::string_view lines) {
  if (lines.empty()) return;
  // The last line's end would show as an empty line.
  if (lines.back() == '\n') lines.remove_suffix(1);
  // The LF of a CR LF is gone by now, and append_html_text would show the CR left alone as U+FFFD.
  if (!lines.empty() && lines.back() == '\r') lines.remove_suffix(1);
  text_.assign("<pre class=\"");
  text_ += kind;
  text_ += "\">";
  append_html_text(text_, lines);
  text_ += "</pre>\n";
  out_.put(text_);
}

void HtmlPage::put_section_start(std::string_view start, std::string_view name,
                                 bool noted, std::string_view heading_tag) {
  const std::string_view id = ids_.next(name);
  text_.assign(start);
  append_html_text(text_, id);
  text_ += noted ? html::kAfterNotedId : html::kAfterId;
  text_ += '<';
  text_ += heading_tag;
  text_ += "><a href=\"#";
  // The same id is escaped as HTML in its attribute but percent-encoded in the link: A&B gives the
  // id A&amp;B and the link #A%26B.
  append_percent_encoded(text_, id);
  text_ += "\">";
  append_html_text(text_, name);
  text_ += "</a></";
  text_ += heading_tag;
  text_ += ">\n";
  out_.put(text_);
}

void HtmlPage::file_text(FilePlace place, std::string_view lines) {
  out_.put(html::kFileTextStart);
  out_.put(place == FilePlace::kTop ? texts::kTopHeading : texts::kEndHeading);
  out_.put(html::kHeadingEnd);
  put_pre("text", lines);
  out_.put(html::kSectionEnd);
}

void HtmlPage::entry(const PageEntry& entry) {
  put_section_start(html::kEntryStart, entry.name, entry.noted, "h2");
  text_.assign(html::kCallStart);
  append_call(text_, entry.call_number);
  text_ += html::kCallEnd;
  text_ += texts::kBeforeOffset;
  append_number(text_, entry.offset);
  text_ += html::kLineEnd;
  // has_notes picks the notes or the line in their place, while noted alone sets the mark that the
  // page's filter reads.
  if (!entry.has_notes) {
    text_ += html::kNoneStart;
    text_ += texts::kNoNotes;
    text_ += html::kLineEnd;
  }
  out_.put(text_);
  if (entry.has_notes) put_pre("notes", entry.notes);
  put_pre("equates", entry.equates);
  put_pre("text", entry.text_after);
  out_.put(html::kSectionEnd);
}

void HtmlPage::kept(const KeptPageSet& set) {
  if (!kept_begun_) {
    out_.put(html::kEntriesEnd);
    out_.put(html::kKeptStart);
    out_.put(texts::kKeptHeading);
    out_.put(html::kHeadingEnd);
    kept_begun_ = true;
  }
  put_section_start(html::kKeptSetStart, set.name, true, "h3");
  if (set.call_number) {
    text_.assign(html::kLineStart);
    text_ += texts::kWasAt;
    text_ += "<code>";
    append_call(text_, *set.call_number);
    text_ += html::kCallEnd;
    text_ += html::kLineEnd;
    out_.put(text_);
  }
  put_pre("notes", set.lines);
  out_.put(html::kSectionEnd);
}

void HtmlPage::end(const PageFigures& figures) {
  out_.put(kept_begun_ ? html::kSectionEnd : html::kEntriesEnd);
  out_.put(html::kOverviewStart);
  out_.put(texts::kOverviewHeading);
  out_.put(html::kHeadingEnd);
  out_.put(html::kFiguresStart);
  const auto figure = [this](std::string_view what, std::size_t count) {
    text_.assign("<dt>");
    text_ += what;
    text_ += "</dt><dd>";
    append_number(text_, static_cast<std::int64_t>(count));
    text_ += "</dd>\n";
    out_.put(text_);
  };
  for_each_figure(figures, figure);
  out_.put(html::kFiguresEnd);
  // The script looks up the sections as soon as it runs, so it has to stand after them all.
  out_.put(html::kScriptStart);
  out_.put(html::kScript);
  out_.put(html::kPageEnd);
}

}  // namespace mkromcalls::page

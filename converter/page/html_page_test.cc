/*
 * Builds whole pages in memory and checks them as text: that the policy's digests fit the style
 * and script on the page, that typed text cannot become markup, how ids are given, and when the
 * kept section and the figures appear. html_of makes the calls in the order a page needs and
 * returns the bytes, while between and times_in pick the page apart. Many expectations hold exact
 * pieces of the page, so they depend on its spacing and line ends.
 */
#include "page/html_page.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/byte_streams.h"
#include "format/include_writer.h"
#include "page/sha256.h"

namespace mkromcalls::page {
namespace {

// The page of `entries` and `kept`, as the run writes it.
std::string html_of(const std::vector<PageEntry>& entries,
                    const std::vector<KeptPageSet>& kept = {},
                    PageFigures figures = {}) {
  StringSink sink;
  const auto out = std::make_unique<BlockWriter>(sink);
  HtmlPage page(*out);
  for (const PageEntry& entry : entries) page.entry(entry);
  for (const KeptPageSet& set : kept) page.kept(set);
  page.end(figures);
  // The page counts as whole only once the writer is flushed, so this comes before the bytes are
  // read.
  EXPECT_TRUE(out->flush());
  return sink.bytes;
}

// Sets both has_notes, which puts the notes on the page, and noted, which puts data-notes on the
// section. The offset is four times the call number: 0x2AF is 687, and 687 * 4 is 2748.
PageEntry noted(std::string_view name, std::string_view notes) {
  PageEntry entry;
  entry.name = name;
  entry.call_number = 0x2AF;
  entry.offset = 2748;
  entry.notes = notes;
  entry.has_notes = true;
  entry.noted = true;
  entry.equates = "tios::Name equ _ROM_CALL_2AF\n";
  return entry;
}

// Matches may overlap, since the search goes on one byte after each find: "aa" is in "aaa" twice.
std::size_t times_in(std::string_view text, std::string_view part) {
  std::size_t times = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + 1)) {
    ++times;
  }
  return times;
}

// What stands between `open` and the `close` after it, or "" if none.
std::string_view between(std::string_view text, std::string_view open,
                         std::string_view close) {
  const std::size_t start = text.find(open);
  if (start == std::string_view::npos) return {};
  // The search starts after `open`, so a `close` that is part of `open` itself, such as a quote
  // mark, is not taken.
  const std::size_t end = text.find(close, start + open.size());
  if (end == std::string_view::npos) return {};
  return text.substr(start + open.size(), end - start - open.size());
}

std::string digest_text(std::string_view text) {
  const std::array<char, 44> digest = base64_of(sha256(text));
  return {digest.data(), digest.size()};
}

// The digests are worked out again here from what stands between the tags, so a single byte added
// around the style or the script fails the test.
TEST(HtmlPage, ThePolicyAllowsExactlyTheStyleAndScriptThePageHolds) {
  const std::string page = html_of({noted("DrawStr", "; Use: draws\n")});
  const std::string_view policy =
      between(page, "http-equiv=\"Content-Security-Policy\" content=\"", "\"");
  ASSERT_FALSE(policy.empty());
  EXPECT_NE(policy.find("default-src 'none'"), std::string_view::npos);
  const std::string_view style = between(page, "<style>", "</style>");
  const std::string_view script = between(page, "<script>", "</script>");
  ASSERT_FALSE(style.empty());
  ASSERT_FALSE(script.empty());
  EXPECT_EQ(between(policy, "style-src 'sha256-", "'"), digest_text(style));
  EXPECT_EQ(between(policy, "script-src 'sha256-", "'"), digest_text(script));
  // Nothing on the page comes from elsewhere.
  EXPECT_EQ(page.find("src=\""), std::string::npos);
  EXPECT_EQ(page.find("http"), page.find("http-equiv"));
  EXPECT_EQ(times_in(page, "<script"), 1u);
  EXPECT_EQ(times_in(page, "<style"), 1u);
}

// Typed text reaches the page by the notes, the lines after an entry, and the name and lines of a
// kept set; each of them tries here to close an element or open a new one.
TEST(HtmlPage, HostileNotesStayText) {
  constexpr std::string_view kHostile =
      "; Use: </pre></section><script>alert(1)</script>\n"
      "; <img src=x onerror=\"alert(2)\"> & 'quoted' \xFF\n";
  PageEntry entry = noted("Evil", kHostile);
  entry.text_after = "</main><style>*{display:none}</style>\n";
  KeptPageSet kept{"Gone<b>", 7, "; <iframe src=//x>\n"};
  const std::string page = html_of({entry}, {kept});
  EXPECT_EQ(times_in(page, "<script"), 1u);
  EXPECT_EQ(times_in(page, "<style"), 1u);
  // The entry, the set, the kept section and the figures.
  EXPECT_EQ(times_in(page, "</section>"), 4u);
  EXPECT_EQ(times_in(page, "</main>"), 1u);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_EQ(page.find("<iframe"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_NE(page.find("&lt;/pre&gt;&lt;/section&gt;&lt;script&gt;alert(1)"),
            std::string::npos);
  // The byte 0xFF begins no UTF-8 character, so it comes out as U+FFFD, the three bytes EF BF BD.
  EXPECT_NE(page.find("onerror=&quot;alert(2)&quot;&gt; &amp; &#39;quoted&#39; "
                      "\xEF\xBF\xBD"),
            std::string::npos);
  EXPECT_NE(page.find("id=\"Gone&lt;b&gt;\""), std::string::npos);
}

// One count of names serves entries and kept sets alike: the first RecvDel keeps its name, the
// second gets RecvDel-2, and the kept set of that name RecvDel-3.
TEST(HtmlPage, EveryEntryIsAnElementWithItsNameForAnId) {
  PageEntry plain;
  plain.name = "RecvDel";
  plain.call_number = 0x2AF;
  plain.offset = -4;
  plain.equates = "equates\n";
  const std::string page =
      html_of({plain, noted("RecvDel", "; Use: the second\n")},
              {{"RecvDel", std::nullopt, "; kept\n"}});
  EXPECT_NE(page.find("<section class=\"entry\" id=\"RecvDel\">\n"
                      "<h2><a href=\"#RecvDel\">RecvDel</a></h2>\n"
                      "<p class=\"call\"><code>_ROM_CALL_2AF</code> \xC2\xB7 "
                      "offset -4</p>\n<p class=\"none\">No notes yet.</p>\n"
                      "<pre class=\"equates\">equates</pre>\n</section>\n"),
            std::string::npos);
  EXPECT_NE(page.find("<section class=\"entry\" id=\"RecvDel-2\" data-notes>"),
            std::string::npos);
  EXPECT_NE(page.find("<pre class=\"notes\">; Use: the second</pre>"),
            std::string::npos);
  EXPECT_NE(page.find("<section class=\"kept-set\" id=\"RecvDel-3\""),
            std::string::npos);
}

TEST(HtmlPage, KeptSetsHaveASectionOnlyWhereThereAreAny) {
  EXPECT_EQ(html_of({noted("A", "; n\n")}).find("id=\"kept\""),
            std::string::npos);
  const std::string page =
      html_of({noted("A", "; n\n")}, {{"Gone", 0x12, "; Use: old\n"}});
  const std::string_view kept =
      between(page, "<section id=\"kept\">", "</body>");
  EXPECT_NE(kept.find("id=\"Gone\""), std::string_view::npos);
  EXPECT_NE(kept.find("was <code>_ROM_CALL_12</code>"), std::string_view::npos);
  EXPECT_NE(kept.find("; Use: old"), std::string_view::npos);
}

// The entries without notes are worked out, 1500 - 40 = 1460. The first page ends its list right
// after the kept sets, as a count of gone blocks left at its default gets no line; set to 3, it
// does.
TEST(HtmlPage, TheFiguresOfTheNotes) {
  PageFigures figures;
  figures.entries = 1500;
  figures.with_notes = 40;
  figures.kept_sets = 2;
  std::string page = html_of({}, {}, figures);
  EXPECT_NE(page.find("<dt>Entries in exec.inc</dt><dd>1500</dd>\n"
                      "<dt>With notes</dt><dd>40</dd>\n"
                      "<dt>Without notes</dt><dd>1460</dd>\n"
                      "<dt>Sets kept for entries no longer in exec.inc</dt>"
                      "<dd>2</dd>\n</dl>"),
            std::string::npos);
  figures.gone_blocks = 3;
  page = html_of({}, {}, figures);
  EXPECT_NE(page.find("<dt>Blocks with notes of entries no longer in "
                      "exec.inc</dt><dd>3</dd>"),
            std::string::npos);
}

}  // namespace
}  // namespace mkromcalls::page

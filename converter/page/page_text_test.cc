/*
 * Pins the exact bytes that the page's text functions append for markup, broken UTF-8, control
 * characters and line ends, and the names that PageIds and ForgeAnchors hand out. The HTML cases
 * sit in a table run by one loop, while the other tests spell out their input in place. The tests
 * of names depend on the order of their calls, since each object remembers what it has given.
 */
#include "page/page_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace mkromcalls::page {
namespace {

struct TextCase {
  const char* behaviour;
  // A view with a length of its own, because the control characters' row holds a NUL byte in the
  // middle that would end a C string early.
  std::string_view typed;
  std::string_view shown;
};

std::string html_text(std::string_view bytes) {
  std::string out;
  append_html_text(out, bytes);
  return out;
}

// clang-format off
const TextCase kHtmlCases[] = {
    {"plain words stand", "Draws a string", "Draws a string"},
    {"a tag is text", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
    {"an end tag of the page is text", "</pre></section>", "&lt;/pre&gt;&lt;/section&gt;"},
    {"quotes cannot end an attribute", "x\" onerror='y'", "x&quot; onerror=&#39;y&#39;"},
    {"an ampersand is no reference", "&amp; &lt", "&amp;amp; &amp;lt"},
    {"tab and line ends stand", "a\tb\nc", "a\tb\nc"},
    {"CR LF ends a line as LF", "a\r\nb\r\n", "a\nb\n"},
    {"UTF-8 stands", "d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC \xF0\x9F\x98\x80", "d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC \xF0\x9F\x98\x80"},
    {"a byte of Latin-1", "caf\xE9!", "caf\xEF\xBF\xBD!"},
    {"a lone continuation byte", "\x80x", "\xEF\xBF\xBDx"},
    {"an overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"a surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"a character cut short at the end", "a\xE2\x82", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"a character cut short by markup", "\xE2<b>", "\xEF\xBF\xBD&lt;b&gt;"},
    {"control characters", std::string_view("a\0b\x1B\r\x7F", 6), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
};
// clang-format on

TEST(PageText, HtmlTextShowsEveryByteAsACharacter) {
  for (const TextCase& row : kHtmlCases) {
    // Names the row in a failure's message, which would otherwise show two strings without their
    // case.
    SCOPED_TRACE(row.behaviour);
    EXPECT_EQ(html_text(row.typed), row.shown);
  }
}

TEST(PageText, MarkdownTextTakesEveryMarkLiterally) {
  std::string out;
  // The last byte, \xE9, would begin a three-byte character that never comes, so it becomes
  // U+FFFD, which takes no backslash.
  append_markdown_text(out, "*a* _b_ `c` <d> [e](f) | &amp; \\ # 1. caf\xE9");
  EXPECT_EQ(out,
            "\\*a\\* \\_b\\_ \\`c\\` \\<d\\> \\[e\\]\\(f\\) \\| \\&amp\\; "
            "\\\\ \\# 1\\. caf\xEF\xBF\xBD");
  // The functions append, so the earlier result has to go first.
  out.clear();
  append_markdown_text(out, "Entry_5 \xC3\xA9");
  EXPECT_EQ(out, "Entry\\_5 \xC3\xA9");
}

TEST(PageText, MarkdownCodeKeepsMarksAndReplacesBadBytes) {
  std::string out;
  // CR LF shrinks to LF, but the CR after it has no LF of its own and is replaced like \xFF and
  // \x01.
  append_markdown_code(out, "<b>*x*</b>\t\xFF\r\n\r\x01\n");
  EXPECT_EQ(out, "<b>*x*</b>\t\xEF\xBF\xBD\n\xEF\xBF\xBD\xEF\xBF\xBD\n");
}

TEST(PageText, AFenceOutrunsTheBackticksItHolds) {
  EXPECT_EQ(fence_for(""), "```");
  // Two backticks need a fence of three, which is also the least there is.
  EXPECT_EQ(fence_for("``"), "```");
  EXPECT_EQ(fence_for("a ``` b"), "````");
  // The longest run counts, not the sum: runs of 1, 2 and 5 give 6.
  EXPECT_EQ(fence_for("` `` `````"), "``````");
}

TEST(PageText, PercentEncodingLeavesOnlyUnreservedBytes) {
  std::string out = "#";
  append_percent_encoded(out, "RecvDel_2-x.y~");
  EXPECT_EQ(out, "#RecvDel_2-x.y~");
  out.clear();
  // Encoding goes byte by byte, so the two bytes of one character become two escapes, %C3%A9.
  append_percent_encoded(out, "a b#c\"\xC3\xA9");
  EXPECT_EQ(out, "a%20b%23c%22%C3%A9");
}

TEST(PageText, CallNumbersAndOffsets) {
  std::string out;
  append_call(out, 0x2AF);
  out += ' ';
  append_number(out, -4);
  out += ' ';
  append_number(out, 2147483647);
  EXPECT_EQ(out, "_ROM_CALL_2AF -4 2147483647");
}

TEST(PageText, IdsOfANameGivenAgainAreNumbered) {
  PageIds ids;
  EXPECT_EQ(ids.next("RecvDel"), "RecvDel");
  EXPECT_EQ(ids.next("RecvDel"), "RecvDel-2");
  EXPECT_EQ(ids.next("Other"), "Other");
  EXPECT_EQ(ids.next("RecvDel"), "RecvDel-3");
  // A name that is another's numbered id gets an id no other has.
  EXPECT_EQ(ids.next("RecvDel-2"), "RecvDel-2-2");
  // A fresh object, with the clash the other way round: A-2 is given before A repeats, so the
  // second A passes over it to A-3.
  PageIds taken_first;
  EXPECT_EQ(taken_first.next("A-2"), "A-2");
  EXPECT_EQ(taken_first.next("A"), "A");
  EXPECT_EQ(taken_first.next("A"), "A-3");
}

TEST(PageText, ForgeAnchorsAsAForgeMakesThem) {
  ForgeAnchors anchors;
  EXPECT_EQ(anchors.next("ROM calls"), "rom-calls");
  EXPECT_EQ(anchors.next("How far the notes have come"),
            "how-far-the-notes-have-come");
  EXPECT_EQ(anchors.next("Draw_Str"), "draw_str");
  EXPECT_EQ(anchors.next("a.b (c) *d*"), "ab-c-d");
  EXPECT_EQ(anchors.next("Draw_Str"), "draw_str-1");
  // Repeats are counted by the lower-case text, so this heading is the third draw_str though typed
  // differently.
  EXPECT_EQ(anchors.next("draw_str"), "draw_str-2");
  // A heading that reads as a repeat's anchor takes it; the repeat goes on.
  ForgeAnchors taken;
  EXPECT_EQ(taken.next("A"), "a");
  EXPECT_EQ(taken.next("A-1"), "a-1");
  EXPECT_EQ(taken.next("A"), "a-2");
}

}  // namespace
}  // namespace mkromcalls::page

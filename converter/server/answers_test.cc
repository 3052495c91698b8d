/*
 * Checks the JSON of each answer for short documents against a romcalls.h supplied by the fixture.
 * In that file ALPHA, BETA and GAMMA are entries, GONE has only its notes left, and MY_BETA is
 * another name for BETA. Positions are counted by hand in the literals, from 0, with a tab as one
 * character. Tests that rewrite the file call refresh before they ask again.
 */
#include "server/answers.h"

#include <gtest/gtest.h>

#include <string>

#include "server/file_uris.h"
#include "server/server_fixture.h"

namespace mkromcalls::server {
namespace {

using json = nlohmann::json;

class Answers : public ServerFixture {
 protected:
  void SetUp() override {
    // The base fixture prepares first; only then is its path asked for and the file read.
    ServerFixture::SetUp();
    calls_ = std::make_unique<RomCalls>(include_path());
    calls_->refresh();
  }
  std::unique_ptr<RomCalls> calls_;
  // Starts as UTF-16 with Markdown. Each test gets a fresh fixture, so a change made in one does
  // not reach the next.
  ClientWants wants_;
};

// BETA's notes, as romcalls.h holds them but for their line ends.
const std::string kBetaNotesLf =
    "; Function : BETA (short x, char *y)\n;\n; Use : draws y at x\n"
    "; Keeps the old colour.\n;Input> x, y\n;Out>   nothing\n";

// The text of a hover.
std::string said(const json& hover) {
  // A null answer makes at throw, which fails the test at once instead of comparing an empty text.
  return hover.at("contents").at("value").get<std::string>();
}

// The start of `text`, as long as `start`.
std::string start_of(const std::string& text, const std::string& start) {
  // A text shorter than start comes back whole, and a mismatch prints only the compared part, not
  // the entire note.
  return text.substr(0, start.size());
}

TEST_F(Answers, HoverOnThePrefixOrTheNameShowsTheNotes) {
  const Document document("\tjsr tios::BETA\n", 1);
  // The prefix takes characters 5 to 10 and BETA 11 to 14, so these are the prefix's first letter,
  // its first colon, and the first and last letters of the name.
  for (const std::uint32_t character : {5u, 9u, 11u, 14u}) {
    SCOPED_TRACE(character);
    const json answer = hover(*calls_, document, {0, character}, wants_);
    ASSERT_TRUE(answer.is_object());
    EXPECT_EQ(answer["contents"]["kind"], "markdown");
    const std::string start = "**BETA** \xC2\xB7 `_ROM_CALL_2`\n\n```\n";
    EXPECT_EQ(start_of(said(answer), start), start);
    EXPECT_NE(
        said(answer).find("; Use : draws y at x\n; Keeps the old colour."),
        std::string::npos);
    EXPECT_EQ(answer["range"], json::parse(R"({"start":{"line":0,"character":5},
                                              "end":{"line":0,"character":15}})"));
  }
  EXPECT_TRUE(hover(*calls_, document, {0, 2}, wants_).is_null());  // jsr
  EXPECT_TRUE(hover(*calls_, document, {3, 0}, wants_).is_null());
  EXPECT_TRUE(
      hover(*calls_, Document("tios::NOPE", 1), {0, 7}, wants_).is_null());
}

TEST_F(Answers, APersonsTextStaysText) {
  // The note holds a run of three backquotes, emphasis, a tag, a link, and the byte FF, which
  // UTF-8 never uses.
  write_include(include_with("; Use : ``` *x* <b>y</b> [a](b) \xFF"));
  calls_->refresh();
  const json answer = hover(*calls_, Document("tios::BETA", 1), {0, 7}, wants_);
  // A fence longer than the note's own, and its bytes as they are, but
  // for the one that is no UTF-8, which is U+FFFD.
  EXPECT_NE(said(answer).find("\n````\n"), std::string::npos);
  // The answer has not been through json_text here, so this replacement of the bad byte is made
  // earlier than the one at output.
  EXPECT_NE(said(answer).find("; Use : ``` *x* <b>y</b> [a](b) \xEF\xBF\xBD\n"),
            std::string::npos)
      << said(answer);
  wants_.markdown_hover = false;
  const json plain = hover(*calls_, Document("tios::BETA", 1), {0, 7}, wants_);
  EXPECT_EQ(plain["contents"]["kind"], "plaintext");
  // Plain text has no asterisks and no fence, and a hover shows the block from its line of dashes
  // on, not the notes alone.
  const std::string start = "BETA \xC2\xB7 _ROM_CALL_2\n\n;---";
  EXPECT_EQ(start_of(said(plain), start), start);
}

TEST_F(Answers, ANameALineOfRomcallsHGivesACallHasItsHover) {
  // Character 10 is the underscore within MY_BETA. With no prefix in front, only the line in
  // romcalls.h can make this a call.
  const json answer =
      hover(*calls_, Document("\tmove.l MY_BETA,d0", 1), {0, 10}, wants_);
  ASSERT_TRUE(answer.is_object());
  const std::string start = "MY\\_BETA is defined on line " +
                            std::to_string(line_of("MY_BETA") + 1) +
                            " of romcalls\\.h\\:\n\n**BETA**";
  EXPECT_EQ(start_of(said(answer), start), start);
  const json where =
      definition(*calls_, Document("\tmove.l MY_BETA,d0", 1), {0, 10}, wants_);
  // The place is the line that defines MY_BETA, not BETA's block. It counts from 0 as the protocol
  // does, hence the + 1 only in the message above.
  EXPECT_EQ(where["range"]["start"]["line"], line_of("MY_BETA"));
}

TEST_F(Answers, NotesKeptForAGoneEntryAreSaidToBeSo) {
  const json answer = hover(*calls_, Document("tios::GONE", 1), {0, 7}, wants_);
  EXPECT_EQ(said(answer),
            "GONE has no block in romcalls\\.h\\; the notes kept for it at the "
            "end\\:\n\n```\n; Use : what it did\n```");
}

TEST_F(Answers, DefinitionIsTheBlockInRomcallsH) {
  // Another prefix than in the other tests leads to the same block, here with the cursor on the
  // prefix itself.
  const json where =
      definition(*calls_, Document("doorsos::BETA", 1), {0, 1}, wants_);
  EXPECT_EQ(where["uri"], uri_of_path(include_path()));
  // The block opens one line above its Function line. Its end is exclusive, so it is one past the
  // line of romfunc::BETA.
  EXPECT_EQ(where["range"]["start"]["line"], line_of("; Function : BETA") - 1);
  EXPECT_EQ(where["range"]["end"]["line"], line_of("romfunc::BETA") + 1);
  EXPECT_TRUE(
      definition(*calls_, Document("jsr", 1), {0, 1}, wants_).is_null());
}

// The completion list at `position`, parsed.
json completion(RomCalls& calls, const Document& document,
                TextPosition position, const ClientWants& wants) {
  std::string list;
  append_completion(list, calls, document, position, wants);
  return json::parse(list);
}

TEST_F(Answers, CompletionOffersTheNamesThatFitThoseThatBeginWithItFirst) {
  // Each holds an A, and ALPHA begins with one.
  const Document document("\tjsr tios::a\n\tjsr tios::\n\tjsr x", 1);
  // The typed letter is small and the names are in capitals, so this also covers matching without
  // regard to case.
  const json some = (completion(*calls_, document, {0, 12}, wants_));
  std::vector<std::string> labels;
  for (const json& item : some["items"]) labels.push_back(item["label"]);
  EXPECT_EQ(labels, (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
  const json& alpha = some["items"][0];
  EXPECT_EQ(alpha["detail"], "_ROM_CALL_1");
  EXPECT_EQ(alpha["textEdit"]["range"], json::parse(R"({
      "start":{"line":0,"character":11},"end":{"line":0,"character":12}})"));
  EXPECT_EQ(alpha["textEdit"]["newText"], "ALPHA");
  EXPECT_LT(alpha["sortText"].get<std::string>(),
            some["items"][1]["sortText"].get<std::string>());
  // Its documentation is the notes, without the tool's lines around them.
  EXPECT_EQ(some["items"][1]["documentation"]["value"],
            "**BETA** \xC2\xB7 `_ROM_CALL_2`\n\n```\n" + kBetaNotesLf + "```");
  // Nothing is typed after the prefix yet, so all three entries fit.
  EXPECT_EQ((completion(*calls_, document, {1, 11}, wants_))["items"].size(),
            3u);
  // The x follows no prefix, so the list is empty.
  EXPECT_TRUE((completion(*calls_, document, {2, 6}, wants_))["items"].empty());
  // Gone entries are no calls to write.
  EXPECT_TRUE(
      (completion(*calls_, Document("tios::GON", 1), {0, 9}, wants_))["items"]
          .empty());
}

TEST_F(Answers, DiagnosticsNameWhatRomcallsHDoesNotHave) {
  const Document document(
      "\tjsr tios::BETTA\n\tjsr tios::GONE ; tios::NOPE\n\tjsr tios::BETA\n",
      1);
  const json found = diagnostics(*calls_, document, wants_);
  // BETTA and GONE make the two. BETA has its block, and tios::NOPE stands after a semicolon, in a
  // comment, where uses are not counted.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]["message"],
            "romcalls.h has no entry BETTA. Did you mean BETA?");
  EXPECT_EQ(found[0]["severity"], 2);
  EXPECT_EQ(found[0]["range"], json::parse(R"({
      "start":{"line":0,"character":5},"end":{"line":0,"character":16}})"));
  EXPECT_EQ(found[1]["message"],
            "GONE is no longer in exec.inc: romcalls.h keeps only its notes, "
            "at the end, and defines no call for it, so this does not "
            "assemble.");
  // A file the tool did not write does not count as read, so even BETTA goes without a warning.
  write_include("; my own include file\r\n");
  calls_->refresh();
  EXPECT_TRUE(diagnostics(*calls_, document, wants_).empty());
}

TEST_F(Answers, PositionsInUtf16OrUtf8) {
  // 😀 is two UTF-16 units and four bytes.
  const Document document("\xF0\x9F\x98\x80 tios::BETA", 1);
  // The emoji takes characters 0 and 1 and the space 2, so the name starts at 3 and its ten
  // characters end at 13.
  EXPECT_TRUE(hover(*calls_, document, {0, 3}, wants_).is_object());
  EXPECT_EQ(
      hover(*calls_, document, {0, 3}, wants_)["range"]["end"]["character"],
      13);
  wants_.encoding = PositionEncoding::kUtf8;
  // In UTF-8 character 3 is the emoji's last byte, so no name is there. The name starts at 5 and
  // ends at 15.
  EXPECT_TRUE(hover(*calls_, document, {0, 3}, wants_).is_null());
  EXPECT_EQ(
      hover(*calls_, document, {0, 5}, wants_)["range"]["end"]["character"],
      15);
}

}  // namespace
}  // namespace mkromcalls::server

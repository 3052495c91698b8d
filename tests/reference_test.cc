// The page of the notes that --reference writes, end to end: what it
// holds, where it comes from, and the inputs and files it refuses.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "end_to_end.h"
#include "old_files.h"

namespace end_to_end {
namespace {

using mkromcalls::testing_support::noted;
using mkromcalls::testing_support::with_notes;

// Three entries at offsets 0, 4 and 8. Each call number is a quarter of its offset, so RecvDel at
// 4 is _ROM_CALL_1, which the page must show. JUMP_TABLE_SIZE is no entry, hence "3 entries" in
// the messages below.
const std::string kList =
    "JUMP_TABLE_SIZE = 12\r\nAlpha = 0\r\nRecvDel = 4\r\nGamma = 8\r\n";

// Passed through said() already, so it is compared with a run's output as it stands;
// kCannotOpenInput and kNoKey still need the call.
const std::string kForeignToRead = said(
    "\r\nERROR : romcalls.h was not written by mkromcalls, so it holds no "
    "notes that mkromcalls can read.\r\n\r\n");

// `entries` is the count with its noun, such as "3 entries".
std::string wrote(const std::string& file, const std::string& entries) {
  return said("Wrote the reference of " + entries + " to " + file +
              ".\r\n\r\n");
}

// `was_there` is true where anything bears the name before the run, be it an old page or a folder;
// it picks the ending of the message.
std::string not_written(const std::string& file, bool was_there) {
  return said("\r\nERROR : Could not write " + file +
              (was_there ? "; it was left as it was.\r\n\r\n"
                         : "; none was made.\r\n\r\n"));
}

class ReferencePage : public EndToEnd {
 protected:
  // exec.inc of kList, and its romcalls.h with a note for RecvDel.
  std::string make_noted_include() {
    // A plain run makes romcalls.h first, and the note is put into that. EXPECT, not ASSERT,
    // checks it: a fatal assertion returns without a value, which a function that returns a string
    // cannot do.
    write_bytes(at("exec.inc"), kList);
    EXPECT_EQ(run().status, 0);
    // The note holds <, >, & and double quotes, the characters that HTML needs escaped, so that a
    // page that copied them raw would fail.
    std::string include =
        with_notes(read_bytes(at("romcalls.h")), "RecvDel",
                   noted("RecvDel", "deletes <b>the</b> & \"received\""));
    write_bytes(at("romcalls.h"), include);
    return include;
  }
};

TEST_F(ReferencePage, WritesEveryEntryWithItsNotesAndTouchesNothingElse) {
  const std::string include = make_noted_include();
  const ToolRun html = run({"--reference", "reference.html"});
  EXPECT_EQ(html.status, 0);
  EXPECT_EQ(html.err, "");
  EXPECT_EQ(html.out, wrote("reference.html", "3 entries"));
  const std::string page = read_bytes(at("reference.html"));
  // rfind from position 0 can match at the start only, so this asks whether the page begins with
  // the doctype.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  // Only RecvDel's pattern runs on to data-notes. Those of Alpha and Gamma end at the quote and
  // would match with the attribute too; the count of 1 below is what rules out notes there.
  for (const char* id :
       {"id=\"Alpha\"", "id=\"RecvDel\" data-notes", "id=\"Gamma\""}) {
    EXPECT_NE(page.find(id), std::string::npos) << id;
  }
  EXPECT_NE(page.find("deletes &lt;b&gt;the&lt;/b&gt; &amp; "
                      "&quot;received&quot;"),
            std::string::npos);
  // The two escaped bytes are a middle dot in UTF-8. The space after them also ends the second
  // escape, which would take in a hex digit that followed.
  EXPECT_NE(page.find("<code>_ROM_CALL_1</code> \xC2\xB7 offset 4"),
            std::string::npos);
  EXPECT_NE(page.find("<dt>With notes</dt><dd>1</dd>"), std::string::npos);
  // Its lines end in LF, on every platform: it is no file of the assembler.
  EXPECT_EQ(page.find('\r'), std::string::npos);
  EXPECT_EQ(read_bytes(at("romcalls.h")), include);

  // The ending of the name picks the form, here Markdown. The name is joined with = this time, and
  // -q leaves standard output empty.
  const ToolRun markdown = run({"-q", "--reference=doc.md"});
  EXPECT_EQ(markdown.status, 0);
  EXPECT_EQ(markdown.out, "");
  const std::string doc = read_bytes(at("doc.md"));
  EXPECT_NE(doc.find("## RecvDel\n"), std::string::npos);
  EXPECT_NE(doc.find("- [RecvDel](#recvdel)\n"), std::string::npos);
  // The whole folder is compared, so a temporary file left behind would fail here.
  EXPECT_EQ(names(),
            (std::vector<std::string>{"doc.md", "exec.inc", "reference.html",
                                      "romcalls.h"}));
}

TEST_F(ReferencePage, APageThatHoldsAllAlreadyIsNotWrittenAgain) {
  make_noted_include();
  ASSERT_EQ(run({"--reference", "reference.html"}).status, 0);
  // Set a day back, the time tells a rewrite apart even where the file system's clock is coarse.
  const auto day_ago =
      fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(at("reference.html"), day_ago);
  const ToolRun again = run({"--reference", "reference.html"});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, said("reference.html was up to date already: nothing "
                            "was written.\r\n\r\n"));
  EXPECT_EQ(fs::last_write_time(at("reference.html")), day_ago);
  // A note changed: the page follows.
  write_bytes(at("romcalls.h"),
              with_notes(read_bytes(at("romcalls.h")), "Gamma",
                         noted("Gamma", "a new one")));
  // The same command now writes, as the bytes differ. The count stays at 3: it is of entries, not
  // of notes.
  EXPECT_EQ(run({"--reference", "reference.html"}).out,
            wrote("reference.html", "3 entries"));
  EXPECT_NE(read_bytes(at("reference.html")).find("a new one"),
            std::string::npos);
}

TEST_F(ReferencePage, LinesOfAPersonsOutsideTheEntriesAreShownToo) {
  const std::string include = make_noted_include();
  write_bytes(at("romcalls.h"), "; our conventions\r\n" + include +
                                    "; and a line of mine at the end\r\n");
  ASSERT_EQ(run({"--reference", "reference.html"}).status, 0);
  const std::string page = read_bytes(at("reference.html"));
  // The section runs on into the include file's own first line, which starts with ;--, and the
  // CRLF between them is shown as a single LF.
  const std::size_t top = page.find(
      "<h2>At the top of romcalls.h</h2>\n"
      "<pre class=\"text\">; our conventions\n;--");
  const std::size_t end = page.find(
      "<h2>At the end of romcalls.h</h2>\n"
      "<pre class=\"text\">; and a line of mine "
      "at the end</pre>");
  // A failed find gives npos, the largest size_t, which would pass the EXPECT_GT below; so both
  // are checked for it first.
  EXPECT_NE(top, std::string::npos);
  EXPECT_NE(end, std::string::npos);
  EXPECT_LT(top, page.find("id=\"Alpha\""));
  EXPECT_GT(end, page.find("id=\"Gamma\""));
  // Without them, neither is there.
  write_bytes(at("romcalls.h"), include);
  ASSERT_EQ(run({"--reference", "reference.html"}).status, 0);
  EXPECT_EQ(read_bytes(at("reference.html")).find("class=\"file-text\""),
            std::string::npos);
}

TEST_F(ReferencePage, WithoutRomcallsHTheListAloneIsShown) {
  write_bytes(at("exec.inc"), kList);
  const ToolRun result = run({"--reference", "reference.htm"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, wrote("reference.htm", "3 entries"));
  const std::string page = read_bytes(at("reference.htm"));
  EXPECT_NE(page.find("id=\"RecvDel\""), std::string::npos);
  // With its closing bracket the pattern matches the attribute at the end of a tag, not a bare
  // mention of the word.
  EXPECT_EQ(page.find(" data-notes>"), std::string::npos);
  EXPECT_NE(page.find("<dt>With notes</dt><dd>0</dd>"), std::string::npos);
  EXPECT_EQ(names(), (std::vector<std::string>{"exec.inc", "reference.htm"}));
}

TEST_F(ReferencePage, InputItCannotShowWritesNoPage) {
  struct InputCase {
    const char* behaviour;
    std::string list;     // exec.inc, or none where empty
    std::string include;  // romcalls.h, or none where empty
    std::string out;
  };
  const InputCase cases[] = {
      {"romcalls.h not the tool's", kList, "; my own include file\r\n",
       kForeignToRead},
      {"no exec.inc", "", "", said(kCannotOpenInput)},
      {"no key in exec.inc", "Alpha = 0\r\n", "", said(kNoKey)},
  };
  for (const InputCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    // Removing a file that is not there is no error, so the first row needs no special case.
    fs::remove(at("exec.inc"));
    fs::remove(at("romcalls.h"));
    if (!row.list.empty()) write_bytes(at("exec.inc"), row.list);
    if (!row.include.empty()) write_bytes(at("romcalls.h"), row.include);
    // Tried without a page and with one: a refused run must neither make the page nor change it.
    for (const bool page_there : {false, true}) {
      fs::remove(at("reference.html"));
      if (page_there) write_bytes(at("reference.html"), "old page\n");
      const ToolRun result = run({"--reference", "reference.html"});
      EXPECT_EQ(result.status, 2);
      EXPECT_EQ(result.out, row.out);
      EXPECT_EQ(fs::exists(at("reference.html")), page_there);
      if (page_there) {
        EXPECT_EQ(read_bytes(at("reference.html")), "old page\n");
      }
    }
    if (!row.include.empty()) {
      EXPECT_EQ(read_bytes(at("romcalls.h")), row.include);
    }
  }
}

TEST_F(ReferencePage, AFileItCannotWriteIsNamedAndLeftAsItWas) {
  write_bytes(at("exec.inc"), kList);
  // Not in a folder that is there, and a folder by the name.
  ToolRun result = run({"--reference", "no folder/reference.html"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, not_written("no folder/reference.html", false));
  // Here something does bear the name, so the message says it was left as it was, though it is a
  // folder.
  fs::create_directory(at("folder.html"));
  result = run({"--reference", "folder.html"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, not_written("folder.html", true));
  EXPECT_TRUE(fs::is_empty(at("folder.html")));
  EXPECT_EQ(names(), (std::vector<std::string>{"exec.inc", "folder.html"}));
}

TEST_F(ReferencePage, ADiskThatFillsLeavesTheOldPage) {
  if (const char* why = why_file_size_limits_cannot_be_tried()) {
    GTEST_SKIP() << why;
  }
  write_bytes(at("exec.inc"), kList);
  write_bytes(at("reference.html"), "old page\n");
  ChildSetup setup;
  setup.output = Output::kPipe;
  // The old page is 9 bytes and the new one does not fit under the limit, so the write fails part
  // way; the old bytes must outlast that.
  setup.file_size_limit = 1000;
  const ToolRun result = run_with(setup, {"--reference", "reference.html"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, not_written("reference.html", true));
  EXPECT_EQ(read_bytes(at("reference.html")), "old page\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"exec.inc", "reference.html"}));
}

TEST_F(ReferencePage, APageThatIsASourceUnderAnotherNameIsRefused) {
  const std::string include = make_noted_include();
  // The link's target is relative, so it resolves beside the link, to the folder's own romcalls.h.
  fs::create_symlink("romcalls.h", at("romcalls.html"));
  // A hard link has no target to follow: only the identity of the file, not its path, shows that
  // it is exec.inc.
  fs::create_hard_link(at("exec.inc"), at("exec.md"));
  for (const char* page : {"romcalls.html", "exec.md"}) {
    SCOPED_TRACE(page);
    const ToolRun result = run({"--reference", page});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out,
              said("\r\nERROR : " + std::string(page) +
                   " is romcalls.h or exec.inc under another name: the page "
                   "is written to a file of its own.\r\n\r\n"));
  }
  // Read under their first names: a write through either link would show here.
  EXPECT_EQ(read_bytes(at("romcalls.h")), include);
  EXPECT_EQ(read_bytes(at("exec.inc")), kList);
}

}  // namespace
}  // namespace end_to_end

#include "report/unified_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "format/crlf.h"

namespace mkromcalls {
namespace {

// `text` with each `|` made the platform's line end: the diff's own lines
// end so, the files' lines as they do.
std::string framed(std::string_view text) {
  std::string out;
  for (const char byte : text) {
    if (byte == '|') {
      out += kPlatformLineEnd;
    } else {
      out += byte;
    }
  }
  return out;
}

// Lines "1" to "n", each ending in CR LF.
std::string numbered(int n) {
  std::string text;
  for (int line = 1; line <= n; ++line) text += std::to_string(line) + "\r\n";
  return text;
}

std::string diff_of(const std::string& old_text, const std::string& new_text) {
  return unified_diff("old", "new",
                      diff_hunks(text_lines(old_text), text_lines(new_text)));
}

// The new version made from the old one and the hunks alone.
std::string applied(const std::string& old_text,
                    const std::vector<DiffHunk>& hunks) {
  const std::vector<std::string_view> old_lines = text_lines(old_text);
  std::string made;
  std::size_t next = 0;
  for (const DiffHunk& hunk : hunks) {
    for (; next < hunk.old_start; ++next) made += old_lines[next];
    for (const DiffLine& line : hunk.lines) {
      if (line.kind != '-') made += line.text;
    }
    next = hunk.old_start + hunk.old_count;
  }
  for (; next < old_lines.size(); ++next) made += old_lines[next];
  return made;
}

TEST(TextLines, EachLineRunsToItsLineFeed) {
  // As diff and patch cut them: a CR is a line's own byte.
  EXPECT_EQ(text_lines("a\r\nb\nc\rd\r\ne"),
            (std::vector<std::string_view>{"a\r\n", "b\n", "c\rd\r\n", "e"}));
  EXPECT_EQ(text_lines(""), std::vector<std::string_view>{});
  EXPECT_EQ(text_lines("\r\n\r\n"),
            (std::vector<std::string_view>{"\r\n", "\r\n"}));
}

TEST(UnifiedDiff, HunksShowThreeLinesOfContextAndMergeChangesCloseTogether) {
  const struct {
    const char* behaviour;
    std::string old_text;
    std::string new_text;
    std::string diff;
  } cases[] = {
      {"the same", numbered(5), numbered(5), ""},
      {"a line changed in the middle", numbered(10),
       "1\r\n2\r\n3\r\n4\r\nfive\r\n6\r\n7\r\n8\r\n9\r\n10\r\n",
       "--- old|+++ new|@@ -2,7 +2,7 @@| 2\r\n 3\r\n 4\r\n-5\r\n"
       "+five\r\n 6\r\n 7\r\n 8\r\n"},
      {"at the start: the context before is what there is", numbered(6),
       "one\r\n2\r\n3\r\n4\r\n5\r\n6\r\n",
       "--- old|+++ new|@@ -1,4 +1,4 @@|-1\r\n+one\r\n 2\r\n 3\r\n"
       " 4\r\n"},
      {"at the end: the context after is what there is", numbered(6),
       "1\r\n2\r\n3\r\n4\r\n5\r\nsix\r\n",
       "--- old|+++ new|@@ -3,4 +3,4 @@| 3\r\n 4\r\n 5\r\n-6\r\n"
       "+six\r\n"},
      {"two changes six lines apart share a hunk", numbered(12),
       "1\r\n2\r\nthree\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nten\r\n11\r\n12\r\n",
       "--- old|+++ new|@@ -1,12 +1,12 @@| 1\r\n 2\r\n-3\r\n"
       "+three\r\n 4\r\n 5\r\n 6\r\n 7\r\n 8\r\n 9\r\n-10\r\n+ten\r\n 11\r\n"
       " 12\r\n"},
      {"two changes seven lines apart have a hunk each", numbered(13),
       "1\r\n2\r\nthree\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\neleven\r\n12\r\n"
       "13\r\n",
       "--- old|+++ new|@@ -1,6 +1,6 @@| 1\r\n 2\r\n-3\r\n+three\r\n"
       " 4\r\n 5\r\n 6\r\n@@ -8,6 +8,6 @@| 8\r\n 9\r\n 10\r\n-11\r\n"
       "+eleven\r\n 12\r\n 13\r\n"},
      {"lines added at the end", numbered(4), numbered(6),
       "--- old|+++ new|@@ -2,3 +2,5 @@| 2\r\n 3\r\n 4\r\n+5\r\n"
       "+6\r\n"},
      {"lines added that repeat the last ones", numbered(4),
       "1\r\n2\r\n3\r\n4\r\n3\r\n4\r\n",
       "--- old|+++ new|@@ -2,3 +2,5 @@| 2\r\n 3\r\n 4\r\n+3\r\n"
       "+4\r\n"},
      {"lines added to an empty file", "", numbered(2),
       "--- old|+++ new|@@ -0,0 +1,2 @@|+1\r\n+2\r\n"},
      {"every line removed", numbered(2), "",
       "--- old|+++ new|@@ -1,2 +0,0 @@|-1\r\n-2\r\n"},
      {"a file without a final line end", "1\r\n2\r\n3", "1\r\n2\r\n3\r\n",
       "--- old|+++ new|@@ -1,3 +1,3 @@| 1\r\n 2\r\n-3"
       "\n\\ No newline at end of file|+3\r\n"},
      {"only a line end changed", "1\n2\r\n", "1\r\n2\r\n",
       "--- old|+++ new|@@ -1,2 +1,2 @@|-1\n+1\r\n 2\r\n"},
  };
  // Framed in CR LF, as on Windows, a line without its line end is still
  // followed by an LF alone, which patch takes off: a CR would stay.
  EXPECT_EQ(unified_diff("old", "new", diff_texts("1\r\n2", "1\r\n3"), "\r\n"),
            "--- old\r\n+++ new\r\n@@ -1,2 +1,2 @@\r\n 1\r\n-2\n"
            "\\ No newline at end of file\r\n+3\n"
            "\\ No newline at end of file\r\n");
  for (const auto& row : cases) {
    SCOPED_TRACE(row.behaviour);
    EXPECT_EQ(diff_of(row.old_text, row.new_text), framed(row.diff));
    const std::vector<DiffHunk> hunks =
        diff_hunks(text_lines(row.old_text), text_lines(row.new_text));
    EXPECT_EQ(applied(row.old_text, hunks), row.new_text);
    EXPECT_EQ(
        unified_diff("old", "new", diff_texts(row.old_text, row.new_text)),
        framed(row.diff));
  }
}

TEST(UnifiedDiff, HunksAppliedToTheOldVersionGiveTheNewOne) {
  // Versions made from one another by many small edits, far and near.
  std::string old_text;
  for (int line = 0; line < 2000; ++line) {
    old_text += "line " + std::to_string(line) + (line % 7 ? "\r\n" : "\n");
  }
  for (int seed = 1; seed <= 20; ++seed) {
    std::string new_text;
    unsigned state = static_cast<unsigned>(seed);
    for (const std::string_view line : text_lines(old_text)) {
      state = state * 1103515245u + 12345u;
      const unsigned roll = (state >> 16) % 100;
      if (roll < 3) continue;                 // removed
      if (roll < 6) new_text += "added\r\n";  // added before it
      new_text += roll < 9 ? std::string("changed\r\n") : std::string(line);
    }
    SCOPED_TRACE(seed);
    const std::vector<DiffHunk> hunks =
        diff_hunks(text_lines(old_text), text_lines(new_text));
    EXPECT_TRUE(applied(old_text, hunks) == new_text);
    EXPECT_EQ(unified_diff("old", "new", diff_texts(old_text, new_text)),
              unified_diff("old", "new", hunks));
  }
}

// The lines gone and new in the hunks.
std::size_t changed_lines(const std::vector<DiffHunk>& hunks) {
  std::size_t changed = 0;
  for (const DiffHunk& hunk : hunks) {
    for (const DiffLine& line : hunk.lines) changed += line.kind != ' ';
  }
  return changed;
}

TEST(UnifiedDiff, TheEditScriptIsTheShortest) {
  // The example of Myers' paper: ABCABBA into CBABAC takes five edits.
  const std::string old_text = "A\nB\nC\nA\nB\nB\nA\n";
  const std::string new_text = "C\nB\nA\nB\nA\nC\n";
  const std::vector<DiffHunk> hunks =
      diff_hunks(text_lines(old_text), text_lines(new_text));
  EXPECT_EQ(changed_lines(hunks), 5u);
  EXPECT_EQ(applied(old_text, hunks), new_text);
}

TEST(UnifiedDiff, VersionsThatDifferEverywhereGiveTheShortestDiffToo) {
  // Every other line changed: as many edits as lines, all found.
  std::string old_text = "start\r\n";
  std::string new_text = "start\r\n";
  for (int line = 0; line < 3000; ++line) {
    old_text += "line " + std::to_string(line) + "\r\n";
    new_text += (line % 2 ? "other " : "line ") + std::to_string(line) + "\r\n";
  }
  old_text += "end\r\n";
  new_text += "end\r\n";
  const std::vector<DiffHunk> hunks =
      diff_hunks(text_lines(old_text), text_lines(new_text));
  EXPECT_TRUE(applied(old_text, hunks) == new_text);
  EXPECT_EQ(changed_lines(hunks), 3000u);
}

// The length of a longest common subsequence of the lines, the slow way.
std::size_t longest_common(const std::vector<std::string_view>& a,
                           const std::vector<std::string_view>& b) {
  std::vector<std::vector<std::size_t>> most(
      a.size() + 1, std::vector<std::size_t>(b.size() + 1, 0));
  for (std::size_t x = a.size(); x-- > 0;) {
    for (std::size_t y = b.size(); y-- > 0;) {
      most[x][y] = a[x] == b[y] ? 1 + most[x + 1][y + 1]
                                : std::max(most[x + 1][y], most[x][y + 1]);
    }
  }
  return most[0][0];
}

TEST(UnifiedDiff, EveryEditScriptIsAsShortAsTheLongestCommonLinesAllow) {
  // Random versions of few kinds of lines, where paths of equal length
  // abound and the middle of the search is met in every way.
  unsigned state = 7;
  const auto next = [&state](unsigned below) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % below;
  };
  for (int trial = 0; trial < 400; ++trial) {
    std::string old_text;
    std::string new_text;
    const unsigned kinds = 2 + next(4);
    for (unsigned line = next(40); line > 0; --line) {
      old_text += std::to_string(next(kinds)) + "\n";
    }
    for (unsigned line = next(40); line > 0; --line) {
      new_text += std::to_string(next(kinds)) + "\n";
    }
    SCOPED_TRACE(old_text + "|" + new_text);
    const std::vector<std::string_view> old_lines = text_lines(old_text);
    const std::vector<std::string_view> new_lines = text_lines(new_text);
    const std::vector<DiffHunk> hunks = diff_hunks(old_lines, new_lines);
    ASSERT_EQ(applied(old_text, hunks), new_text);
    EXPECT_EQ(changed_lines(hunks),
              old_lines.size() + new_lines.size() -
                  2 * longest_common(old_lines, new_lines));
  }
}

TEST(UnifiedDiff, TheContextIsTheOneAskedFor) {
  // Changes at lines 3 and 8 of 20, four unchanged lines between them:
  // joined where the context of both reaches over them, as diff -U joins.
  const std::string old_text = numbered(20);
  std::string new_text = old_text;
  new_text.replace(new_text.find("\n3\r\n") + 1, 1, "three");
  new_text.replace(new_text.find("\n8\r\n") + 1, 1, "eight");
  const struct {
    std::size_t context;
    std::string diff;
  } rows[] = {
      {0,
       "--- old|+++ new|@@ -3,1 +3,1 @@|-3\r\n+three\r\n"
       "@@ -8,1 +8,1 @@|-8\r\n+eight\r\n"},
      {1,
       "--- old|+++ new|@@ -2,3 +2,3 @@| 2\r\n-3\r\n+three\r\n 4\r\n"
       "@@ -7,3 +7,3 @@| 7\r\n-8\r\n+eight\r\n 9\r\n"},
      {2,
       "--- old|+++ new|@@ -1,10 +1,10 @@| 1\r\n 2\r\n-3\r\n+three\r\n"
       " 4\r\n 5\r\n 6\r\n 7\r\n-8\r\n+eight\r\n 9\r\n 10\r\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.context);
    EXPECT_EQ(unified_diff("old", "new",
                           diff_hunks(text_lines(old_text),
                                      text_lines(new_text), row.context)),
              framed(row.diff));
    EXPECT_EQ(
        unified_diff("old", "new", diff_texts(old_text, new_text, row.context)),
        framed(row.diff));
  }
  // More context than there are lines: one hunk, the whole file.
  const std::vector<DiffHunk> whole =
      diff_texts(old_text, new_text, 1000000000);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].old_count, 20u);
}

// Entry blocks in the include file's shape: eight lines of notes that are
// the same in every block, three equates of its call number, an empty line.
std::string entry_blocks(const std::vector<int>& call_numbers) {
  std::string text;
  for (std::size_t entry = 0; entry < call_numbers.size(); ++entry) {
    const std::string name = "E" + std::to_string(entry);
    const std::string value =
        "\tequ\t_ROM_CALL_" + std::to_string(call_numbers[entry]) + "\r\n";
    for (int line = 0; line < 8; ++line) text += ";\r\n";
    text += "doorsos::" + name + value + "tios::" + name + value +
            "romfunc::" + name + value + "\r\n";
  }
  return text;
}

TEST(UnifiedDiff, EntriesMovedGiveAHunkEach) {
  // Half the entries of a list at another slot, far apart: each moved
  // entry's three equates are a hunk of their own.
  std::vector<int> calls;
  std::vector<int> moved;
  for (int entry = 0; entry < 100; ++entry) {
    calls.push_back(entry);
    moved.push_back(entry % 2 == 0 ? entry : entry + 500);
  }
  const std::string old_text = entry_blocks(calls);
  const std::string new_text = entry_blocks(moved);
  const std::vector<DiffHunk> hunks = diff_texts(old_text, new_text);
  EXPECT_EQ(hunks.size(), 50u);
  EXPECT_EQ(changed_lines(hunks), 300u);
  EXPECT_EQ(applied(old_text, hunks), new_text);
}

}  // namespace
}  // namespace mkromcalls

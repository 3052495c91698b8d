#include "old_file/old_notes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "byte_sources.h"
#include "old_files.h"
#include "report/change_report.h"
#include "runs/run.h"

namespace mkromcalls {
namespace {

using testing_support::fresh;
using testing_support::kBetaNotes;
using testing_support::kKeptHeading;
using testing_support::kList;
using testing_support::kSeparator;
using testing_support::lf_only;
using testing_support::plain;
using testing_support::replaced;
using testing_support::with_notes;

// The conversion of `list` keeping the notes of `old`, which must be read.
std::string keep(const std::string& old, const std::string& list,
                 std::size_t* given = nullptr) {
  const std::unique_ptr<OldNotes> notes = OldNotes::read(old);
  EXPECT_TRUE(notes != nullptr) << "old file refused";
  if (!notes) return "";
  std::string include;
  EXPECT_EQ(convert_in_memory(list, include, &*notes).outcome,
            KeySearch::Outcome::kFound);
  if (given != nullptr) *given = notes->entries_given_notes();
  return include;
}

TEST(KeepNotes, UneditedFileGivesThePlainRunsBytes) {
  const std::string lists[] = {
      kList, "JUMP_TABLE_SIZE = 1500\r\nALPHA = 2748\r\nBETA = 0\r\n",
      "JUMP_TABLE_SIZE = 100\nX = 4\nY = 8\nX = 12\nX = 0\n",
      "JUMP_TABLE_SIZE = 100\n",  // the header alone
  };
  for (const std::string& list : lists) {
    SCOPED_TRACE(list);
    const std::string include = plain(list);
    EXPECT_EQ(keep(include, list), include);
    EXPECT_EQ(keep(lf_only(include), list), include);
  }
}

TEST(KeepNotes, AFileOfMarksAloneIsAnEmptyFileOfTheTools) {
  const std::string list = "JUMP_TABLE_SIZE = 100\nALPHA = 4\n";
  for (const std::string marks :
       {"", "\xEF\xBB\xBF", "\x1a", "\xEF\xBB\xBF\x1a"}) {
    SCOPED_TRACE(testing::PrintToString(marks));
    EXPECT_EQ(keep(marks, list), plain(list));
  }
  // A line, even an empty one, is something: it is not the tool's header.
  for (const char* not_empty : {"\xEF\xBB\xBF\r\n", "\xEF\xBB\xBFx"}) {
    EXPECT_EQ(OldNotes::read(not_empty), nullptr) << not_empty;
  }
}

TEST(KeepNotes, NotesFollowTheirEntryToItsNewSlot) {
  const std::string old = with_notes(plain(kList), "BETA", kBetaNotes);
  // A new ROM: BETA has moved, GAMMA comes first, DELTA is new.
  const std::string list =
      "JUMP_TABLE_SIZE = 100\nGAMMA = 4\nDELTA = 8\nBETA = 40\nALPHA = 0\n";
  std::size_t given = 0;
  EXPECT_EQ(keep(old, list, &given),
            with_notes(plain(list), "BETA", kBetaNotes));
  EXPECT_EQ(given, 1u);
}

TEST(KeepNotes, ABlocksNotesGoToTheEntryOfItsFirstPrefixInAnyOrder) {
  const std::string list = "JUMP_TABLE_SIZE = 100\nA = 4\nB = 8\nC = 12\n";
  const std::string notes = "; Function : mine (int)\r\n";
  const std::string a_equates =
      "doorsos::A \tequ\t_ROM_CALL_1\r\n"
      "tios::A    \tequ\t_ROM_CALL_1\r\n"
      "romfunc::A \tequ\t_ROM_CALL_1\r\n";
  const struct {
    const char* order;
    std::string equates;  // of the block with the notes, in A's place
    const char* owner;
  } rows[] = {
      {"tios::, then doorsos::", "tios::A equ 2\r\ndoorsos::A equ 1\r\n", "A"},
      {"romfunc::, then tios::", "romfunc::B equ 3\r\ntios::B equ 2\r\n", "B"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.order);
    const std::string old =
        replaced(with_notes(plain(list), "A", notes), a_equates, row.equates);
    // The owner's own block, further on, has nothing to give: the block
    // with the notes comes first among the blocks of its name.
    EXPECT_EQ(keep(old, list), with_notes(plain(list), row.owner, notes));
  }
}

TEST(KeepNotes, LinesAddedOrRemovedInsideABlockAreKept) {
  const std::string notes_cases[] = {
      "; Function : BETA (  )\r\n",  // lines removed
      "",                            // all of them
      kBetaNotes + "; one more\r\n;\r\n; and another\r\n",
      "not a comment line\r\n",
  };
  for (const std::string& notes : notes_cases) {
    SCOPED_TRACE(notes);
    const std::string old = with_notes(plain(kList), "BETA", notes);
    EXPECT_EQ(keep(old, kList), old);
  }
}

// The conversion of `list` keeping `notes`, which must have been read.
std::string keep_from(OldNotes* notes, const std::string& list) {
  EXPECT_NE(notes, nullptr) << "old file refused";
  if (notes == nullptr) return "";
  std::string include;
  convert_in_memory(list, include, notes);
  return include;
}

// `include` with `text` added at the end of the line that begins `start`.
std::string at_line_end(std::string include, const std::string& start,
                        const std::string& text) {
  const std::size_t at = include.find(start);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no " << start;
    return include;
  }
  return include.insert(include.find("\r\n", at), text);
}

// The old file is read as far as the entries ask, and the memory of the
// blocks already written is used again for those read next. Over a file of
// many blocks (filled in, fresh, commented, with text after them, and a
// kept section), for lists that take them in order, out of order from the
// start or only later, or leave some, the new file must be the one made
// with the old file read whole first, and read a byte at a time.
TEST(KeepNotes, AFileReadAsTheEntriesAskGivesWhatItGivesReadWhole) {
  constexpr int kEntries = 400;
  const auto name = [](int entry) { return "E" + std::to_string(entry); };
  const auto list_of = [&name](const std::vector<int>& entries,
                               const std::string& more = "") {
    std::string list = "JUMP_TABLE_SIZE = 2000\n" + more;
    int slot = 0;
    for (const int entry : entries) {
      list += name(entry) + " = " + std::to_string(4 * slot++) + "\n";
    }
    return list;
  };
  std::vector<int> all(kEntries);
  std::iota(all.begin(), all.end(), 0);

  // First with GONE, so that its notes are kept at the end.
  std::string with_gone = plain(list_of(all, "GONE = 7996\n"));
  with_gone = with_notes(with_gone, "GONE", "; gone, but noted\r\n");
  // Some notes are longer than the reader's chunks of memory, so that it
  // needs new ones while the entries take their blocks.
  std::string long_notes;
  for (int line = 0; line < 80; ++line) {
    long_notes += "; line " + std::to_string(line) + " of a long note\r\n";
  }
  for (const int entry : all) {
    if (entry % 7 == 3) continue;  // left as the template
    // Some read line by line (an indented line), with the name elsewhere
    // than in the notes, and of sizes that end the chunks at many places.
    const bool by_lines = entry % 3 == 2;
    with_gone =
        with_notes(with_gone, name(entry),
                   (by_lines ? "  ; about " : "; Function : ") + name(entry) +
                       " (int x)\r\n; Use : note " + std::to_string(entry) +
                       " of a long file\r\n" +
                       std::string(static_cast<std::size_t>(entry % 11), ';') +
                       "\r\n" + (entry % 5 == 1 ? long_notes : ""));
  }
  for (const int entry : {10, 180, 399}) {
    with_gone = at_line_end(with_gone, "tios::" + name(entry) + " ", " ; fast");
  }
  for (const int entry : {20, 250}) {
    with_gone = at_line_end(with_gone, "romfunc::" + name(entry) + " ",
                            "\r\n\r\n; after " + name(entry));
  }
  const std::string old = keep(with_gone, list_of(all));
  ASSERT_NE(old.find("GONE"), std::string::npos);

  std::vector<int> moved = all;
  std::rotate(moved.begin(), moved.begin() + 200, moved.begin() + 201);
  std::vector<int> fewer;
  for (const int entry : all) {
    if (entry < 100 || entry > 150) fewer.push_back(entry);
  }
  const struct {
    const char* order;
    std::string list;
  } rows[] = {
      {"the same", list_of(all)},
      {"one moved to the front", list_of(moved)},
      {"a new one after 300 in order",
       list_of({all.begin(), all.begin() + 301}) + "NEW = 1204\n" +
           list_of({all.begin() + 301, all.end()}).substr(23)},
      {"some gone", list_of(fewer)},
      {"the gone one back", list_of(all, "GONE = 7996\n")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.order);
    const std::string as_asked = keep(old, row.list);
    const std::unique_ptr<OldNotes> whole = OldNotes::read(old);
    ASSERT_NE(whole, nullptr);
    whole->read_to_end();
    EXPECT_EQ(as_asked, keep_from(whole.get(), row.list));
    testing_support::ChunkedSource source(old, 1);
    EXPECT_EQ(as_asked, keep_from(OldNotes::read(source).get(), row.list));
  }
  EXPECT_EQ(keep(old, list_of(all)), old);
}

// Comment lines of `size` bytes in all, CR LF included, after `first`.
std::string comment_lines(const std::string& first, std::size_t size) {
  std::string lines = first;
  while (lines.size() + 100 <= size)
    lines += ";" + std::string(97, '.') + "\r\n";
  lines += ";" + std::string(size - lines.size() - 3, '.') + "\r\n";
  return lines;
}

// The memory of a block's notes is used again only once its entry is
// written, also where its notes and its name lie in two chunks and the
// next block needs a chunk as large as the first: three blocks, P, X and
// Y, with P's and X's notes filling one chunk and X's name (not in its
// notes) spilling into the next, where Y's notes do not fit.
TEST(KeepNotes, NotesInTwoChunksStayUntilTheirEntryIsWritten) {
  const std::string x(200, 'X');
  const std::string list =
      "JUMP_TABLE_SIZE = 100\nP = 0\n" + x + " = 4\nY = 8\n";
  const std::string p_notes = comment_lines("; Function : P (int)\r\n", 1900);
  const std::string y_notes = comment_lines("; Function : Y (int)\r\n", 4000);
  const struct {
    const char* how;
    std::string x_notes;
  } rows[] = {
      {"X taken whole", comment_lines("; about the X entry\r\n", 2000)},
      {"X read line by line",
       comment_lines("; about the X entry\r\n  ; indented\r\n", 2000)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.how);
    std::string old = plain(list);
    old = with_notes(old, "Y", y_notes);
    old = with_notes(old, x, row.x_notes);
    old = with_notes(old, "P", p_notes);
    EXPECT_EQ(keep(old, list), old);
  }
}

TEST(KeepNotes, RepeatedNamesPairInOrder) {
  const std::string list = "JUMP_TABLE_SIZE = 100\nX = 4\nY = 8\nX = 12\n";
  const std::string first = "; first X\r\n";
  const std::string second = "; second X\r\n";
  // The second first: once filled in, the first is no fresh block.
  const std::string old =
      with_notes(with_notes(plain(list), "X", second, 2), "X", first, 1);

  const std::string both = "JUMP_TABLE_SIZE = 100\nX = 0\nX = 40\n";
  EXPECT_EQ(keep(old, both),
            with_notes(with_notes(plain(both), "X", second, 2), "X", first, 1));

  // With one X left, the notes of the second go to the end.
  const std::string one = "JUMP_TABLE_SIZE = 100\nX = 0\nY = 4\n";
  EXPECT_EQ(keep(old, one), with_notes(plain(one), "X", first) + kKeptHeading +
                                ";@ X\r\n;|; second X\r\n");
}

TEST(KeepNotes, EachEntryTakesTheNextOldBlockOfItsNameInAnyOrder) {
  // Blocks X, Y, X, Z, each with notes of its own.
  const std::string old_list =
      "JUMP_TABLE_SIZE = 100\nX = 4\nY = 8\nX = 12\nZ = 16\n";
  const std::string notes[] = {"; X one\r\n", "; Y\r\n", "; X two\r\n",
                               "; Z\r\n"};
  // From the last block to the first, so that each is still fresh when
  // its turn comes.
  const std::string old = with_notes(
      with_notes(with_notes(with_notes(plain(old_list), "Z", notes[3]), "X",
                            notes[2], 2),
                 "Y", notes[1]),
      "X", notes[0]);
  struct Row {
    const char* names;       // the new list, in order
    std::vector<int> taken;  // which old notes each entry gets, -1: none
  };
  const Row rows[] = {
      {"XYXZ", {0, 1, 2, 3}},      {"YXZX", {1, 0, 3, 2}},
      {"XXYZ", {0, 2, 1, 3}},      {"ZYXX", {3, 1, 0, 2}},
      {"XYXZX", {0, 1, 2, 3, -1}}, {"WXYXZ", {-1, 0, 1, 2, 3}},
      {"XYWXZ", {0, 1, -1, 2, 3}}, {"XYZX", {0, 1, 3, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.names);
    const std::string names = row.names;
    std::string list = "JUMP_TABLE_SIZE = 100\n";
    for (std::size_t at = 0; at < names.size(); ++at) {
      list += names.substr(at, 1) + " = " + std::to_string(4 * at) + "\n";
    }
    std::string expected = plain(list);
    for (std::size_t at = names.size(); at-- > 0;) {
      if (row.taken[at] < 0) continue;
      const int occurrence = static_cast<int>(
          std::count(names.begin(), names.begin() + at + 1, names[at]));
      expected = with_notes(expected, names.substr(at, 1), notes[row.taken[at]],
                            occurrence);
    }
    std::size_t given = 0;
    EXPECT_EQ(keep(old, list, &given), expected);
    EXPECT_EQ(given, 4u);
  }
}

TEST(KeepNotes, ACommentAfterASeparatorStaysOnIt) {
  // Even one that is itself a separator line, as an editor's join of two
  // lines leaves it: on the separator line it ends no block early.
  const std::string separator = kSeparator.substr(0, kSeparator.size() - 2);
  const std::string old = with_notes(plain(kList), "BETA", kBetaNotes);
  const std::string block = kSeparator + kBetaNotes + kSeparator;
  const std::string edited_blocks[] = {
      separator + " ; drawing\r\n" + kBetaNotes + kSeparator,
      kSeparator + kBetaNotes + separator + "\t;  drawn\r\n",
      separator + kSeparator + kBetaNotes + kSeparator,
      kSeparator + kBetaNotes + separator + kSeparator,
  };
  for (const std::string& edited_block : edited_blocks) {
    SCOPED_TRACE(edited_block);
    std::string edited = old;
    edited.replace(edited.find(block), block.size(), edited_block);
    EXPECT_EQ(keep(edited, kList), edited);
    // With BETA at another slot, the block is written anew around them.
    const std::string moved = "JUMP_TABLE_SIZE = 100\nBETA = 40\n";
    std::string expected = with_notes(plain(moved), "BETA", kBetaNotes);
    expected.replace(expected.find(block), block.size(), edited_block);
    EXPECT_EQ(keep(edited, moved), expected);
  }
}

// `file` with `line` (CR LF added) put after each line that begins with
// `start`, the `nth` of them only where given.
std::string after_lines(const std::string& file, const std::string& start,
                        const std::string& line, int nth = 0) {
  std::string out;
  int seen = 0;
  for (std::size_t at = 0; at < file.size();) {
    const std::size_t end = file.find("\r\n", at) + 2;
    const std::string current = file.substr(at, end - at);
    out += current;
    if (current.rfind(start, 0) == 0 && (nth == 0 || ++seen == nth)) {
      out += line + "\r\n";
    }
    at = end;
  }
  return out;
}

// `file` with `addition` put at the end of each line that begins with
// `start`.
std::string on_lines(const std::string& file, const std::string& start,
                     const std::string& addition) {
  std::string out;
  for (std::size_t at = 0; at < file.size();) {
    const std::size_t end = file.find("\r\n", at);
    const std::string current = file.substr(at, end - at);
    out += current;
    if (current.rfind(start, 0) == 0) out += addition;
    out += "\r\n";
    at = end + 2;
  }
  return out;
}

TEST(KeepNotes, AFileAPersonOnlyAddedToIsUpToDate) {
  // Additions of every kind, after every kind of the tool's lines; with
  // the same list nothing changes, and with BETA at another slot each
  // stands where it stood, after the same line, byte for byte.
  const std::string separator = kSeparator.substr(0, kSeparator.size() - 2);
  using Edit = std::string (*)(const std::string&);
  const struct {
    const char* behaviour;
    Edit edit;
  } rows[] = {
      {"a line after the header's first separator",
       [](const std::string& f) {
         return after_lines(f, ";---", "; mine", 1);
       }},
      {"a line after the title",
       [](const std::string& f) {
         return after_lines(f, "; TI-92+", "; ROM 2");
       }},
      {"lines after the credit",
       [](const std::string& f) {
         return after_lines(f, "; The mkromcalls", "; mine\r\n\r\nX equ 1");
       }},
      {"an empty line before the size",
       [](const std::string& f) { return after_lines(f, ";---", "", 2); }},
      {"a comment after every header line",
       [](const std::string& f) {
         std::string out = f;
         for (const char* start : {"; TI", ";Created", ";Can", "; The"}) {
           out = on_lines(out, start, "   ; x");
         }
         return on_lines(out, "JUMP_TABLE_SIZE", "\t; size");
       }},
      {"a comment after every separator",
       [](const std::string& f) { return on_lines(f, ";---", " ;\tsep"); }},
      {"a comment after every equate, blanks before it",
       [](const std::string& f) {
         return on_lines(on_lines(f, "doorsos::", "  ; d"), "romfunc::", ";r");
       }},
      {"lines between a block's separator and its equates",
       [](const std::string& f) {
         return after_lines(f, ";---", "; mine\r\n", 6);
       }},
      {"lines between a block's equates",
       [](const std::string& f) {
         return after_lines(after_lines(f, "doorsos::BETA", "; after d"),
                            "tios::BETA", "\r\nMINE equ doorsos::BETA");
       }},
      {"a line right after a block's equates",
       [](const std::string& f) {
         return after_lines(f, "romfunc::ALPHA", "A2 equ doorsos::ALPHA");
       }},
      {"trailing blanks stripped from every line",
       [](const std::string& f) {
         std::string out;
         for (std::size_t at = 0; at < f.size();) {
           const std::size_t end = f.find("\r\n", at);
           std::string line = f.substr(at, end - at);
           while (!line.empty() && line.back() == ' ') line.pop_back();
           out += line + "\r\n";
           at = end + 2;
         }
         return out;
       }},
  };
  (void)separator;
  const std::string moved =
      "JUMP_TABLE_SIZE = 100\nALPHA = 4\nBETA = 40\n"
      "GAMMA = 12\n";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.behaviour);
    const std::string old =
        row.edit(with_notes(plain(kList), "BETA", kBetaNotes));
    ASSERT_NE(old, with_notes(plain(kList), "BETA", kBetaNotes));
    EXPECT_EQ(keep(old, kList), old);
    EXPECT_EQ(keep(old, moved),
              row.edit(with_notes(plain(moved), "BETA", kBetaNotes)));
    // A file of LF lines alone reads the same.
    EXPECT_EQ(keep(lf_only(old), kList), old);
  }
}

TEST(KeepNotes, NotesOfARemovedEntryAreKeptAtTheEndAndComeBack) {
  const std::string old = with_notes(plain(kList), "BETA", kBetaNotes);
  const std::string without = "JUMP_TABLE_SIZE = 100\nALPHA = 4\nGAMMA = 12\n";
  const std::string kept = keep(old, without);
  std::string expected_section = kKeptHeading + ";@ BETA\r\n";
  for (std::size_t at = 0; at < kBetaNotes.size();) {
    const std::size_t end = kBetaNotes.find("\r\n", at) + 2;
    expected_section += ";|" + kBetaNotes.substr(at, end - at);
    at = end;
  }
  EXPECT_EQ(kept, plain(without) + expected_section);
  // Only comment lines there, so the file still assembles.
  const std::string section = kept.substr(plain(without).size());
  for (std::size_t at = 0; at < section.size();
       at = section.find("\r\n", at) + 2) {
    EXPECT_EQ(section[at], ';') << section.substr(at, 40);
  }
  // Unchanged while BETA stays away; back in its block once it returns.
  EXPECT_EQ(keep(kept, without), kept);
  EXPECT_EQ(keep(kept, kList), old);
}

TEST(KeepNotes, TextBetweenBlocksStaysWithTheBlockItFollowed) {
  const std::string header_end = "JUMP_TABLE_SIZE\tequ\t100\t\t;64\r\n\r\n";
  std::string old = plain(kList);
  old.insert(old.find(header_end) + header_end.size(),
             "; my own notes on the whole file\r\n");
  const std::string after_alpha = "romfunc::ALPHA \tequ\t_ROM_CALL_1\r\n\r\n";
  old.insert(old.find(after_alpha) + after_alpha.size(),
             "MY_ALPHA equ doorsos::ALPHA\r\n\r\n");
  const std::string after_beta = "romfunc::BETA \tequ\t_ROM_CALL_2\r\n\r\n";
  old.insert(old.find(after_beta) + after_beta.size(),
             "MY_BETA equ doorsos::BETA\r\n");
  old += "; the end of my file\r\n";

  // GAMMA first, ALPHA later, BETA gone.
  const std::string list = "JUMP_TABLE_SIZE = 100\nGAMMA = 0\nALPHA = 8\n";
  std::string expected = plain(list);
  expected.insert(expected.find(header_end) + header_end.size(),
                  "; my own notes on the whole file\r\n");
  const std::string new_alpha = "romfunc::ALPHA \tequ\t_ROM_CALL_2\r\n\r\n";
  expected.insert(expected.find(new_alpha) + new_alpha.size(),
                  "MY_ALPHA equ doorsos::ALPHA\r\n\r\n");
  expected += "MY_BETA equ doorsos::BETA\r\n; the end of my file\r\n";
  const std::string kept = keep(old, list);
  EXPECT_EQ(kept, expected);
  EXPECT_EQ(keep(kept, list), kept);
}

TEST(KeepNotes, SecondRunChangesNothing) {
  std::string old = with_notes(plain(kList), "BETA", kBetaNotes);
  old = with_notes(old, "GAMMA", "; Function : GAMMA (void)\r\n");
  old += "; a closing comment\r\n";
  const std::string lists[] = {
      kList,
      "JUMP_TABLE_SIZE = 100\nGAMMA = 0\n",
      "JUMP_TABLE_SIZE = 7\nBETA = 28\nZETA = 0\nALPHA = 4\n",
  };
  for (const std::string& list : lists) {
    SCOPED_TRACE(list);
    const std::string once = keep(old, list);
    EXPECT_EQ(keep(once, list), once);
    EXPECT_EQ(keep(lf_only(once), list), once);
  }
}

TEST(KeepNotes, LfOnlyFileReadsLikeCrLf) {
  std::string old = with_notes(plain(kList), "BETA", kBetaNotes);
  old += "; a closing comment\r\n";
  const std::string list = "JUMP_TABLE_SIZE = 100\nBETA = 4\n";
  EXPECT_EQ(keep(lf_only(old), list), keep(old, list));
}

TEST(KeepNotes, LinesAddedToTheKeptSectionStayThere) {
  const std::string old = with_notes(plain(kList), "BETA", kBetaNotes);
  const std::string without = "JUMP_TABLE_SIZE = 100\nALPHA = 4\n";
  std::string kept = keep(old, without);
  // Before the first set: even once every set has gone back to its entry.
  const std::size_t first_set = kept.find(";@ BETA");
  kept.insert(first_set, "; sets I still have to sort out\r\n");
  EXPECT_EQ(keep(kept, without), kept);
  EXPECT_EQ(keep(kept, kList), with_notes(plain(kList), "BETA", kBetaNotes) +
                                   kKeptHeading +
                                   "; sets I still have to sort out\r\n");
}

TEST(KeepNotes, LinesAddedAmongTheKeptNotesStayWithThem) {
  const std::string old = with_notes(plain(kList), "BETA", kBetaNotes);
  const std::string without = "JUMP_TABLE_SIZE = 100\nALPHA = 4\n";
  std::string kept = keep(old, without);
  kept += "; a line of my own\r\n";
  // As it stands, without a mark of the tool's.
  EXPECT_EQ(keep(kept, without), kept);
  // Back in the block, the line is one of its notes.
  EXPECT_EQ(
      keep(kept, kList),
      with_notes(plain(kList), "BETA", kBetaNotes + "; a line of my own\r\n"));
}

TEST(KeepNotes, ABlockWithAnEquateDroppedIsStillABlock) {
  // The person uses only doorsos:: names and deleted the other equates.
  std::string old = with_notes(plain(kList), "BETA", kBetaNotes);
  for (const char* line : {"tios::BETA    \tequ\t_ROM_CALL_2\r\n",
                           "romfunc::BETA \tequ\t_ROM_CALL_2\r\n"}) {
    old.erase(old.find(line), std::string(line).size());
  }
  // The block is rewritten whole, with its notes, and nothing of it stays
  // behind as loose text.
  EXPECT_EQ(keep(old, kList), with_notes(plain(kList), "BETA", kBetaNotes));
}

TEST(KeepNotes, KeptNotesWithASeparatorLineStayKept) {
  // Back in a block, such a line would end the block early.
  const std::string old = plain(kList) + kKeptHeading + ";@ DELTA\r\n;|" +
                          kSeparator + ";|; delta\r\n";
  const std::string list = kList + "DELTA = 16\n";
  const std::string kept = keep(old, list);
  EXPECT_EQ(kept, plain(list) + kKeptHeading + ";@ DELTA\r\n;|" + kSeparator +
                      ";|; delta\r\n");
  EXPECT_EQ(keep(kept, list), kept);
}

struct ForeignCase {
  const char* behaviour;
  std::string bytes;
};

TEST(KeepNotes, FilesTheToolDidNotWriteAreRefused) {
  const std::string include = plain(kList);
  const ForeignCase cases[] = {
      {"text of someone else's", "; my own include file\r\nFOO equ 1\r\n"},
      {"a separator alone", kSeparator},
      {"no title line", kSeparator + "; Other ROM Entry Points\r\n" +
                            include.substr(include.find(";\r\n"))},
      {"no size equate", include.substr(0, include.find("JUMP_TABLE_SIZE"))},
      {"blocks before the size",
       kSeparator + "; TI-92+ ROM Entry Points\r\n" +
           include.substr(include.find(kSeparator + "; Function"))},
  };
  for (const ForeignCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    EXPECT_EQ(OldNotes::read(row.bytes), nullptr);
  }
  EXPECT_NE(OldNotes::read(include), nullptr);
}

TEST(KeepNotes, ALineAddedAfterTheTemplatesLastLineIsANote) {
  const std::string note = "; my note\r\n";
  const std::string old =
      with_notes(plain(kList), "BETA", fresh("BETA") + note);
  std::size_t given = 0;
  EXPECT_EQ(keep(old, kList, &given), old);
  EXPECT_EQ(given, 1u);
  // And with the entry gone, the line is kept at the end.
  const std::string without = "JUMP_TABLE_SIZE = 100\nALPHA = 4\n";
  EXPECT_NE(keep(old, without).find(";|; my note\r\n"), std::string::npos);
}

TEST(KeepNotes, CommentsOnTheEquatesOfAGoneEntryAreKeptWithItsNotes) {
  const std::string line = "tios::BETA    \tequ\t_ROM_CALL_2\r\n";
  const std::string without = "JUMP_TABLE_SIZE = 100\nALPHA = 4\nGAMMA = 12\n";
  // The notes kept with the comment: the fresh template where the block
  // had no notes of its own.
  for (const std::string& notes :
       {fresh("BETA"), fresh("BETA") + "; needs the screen unlocked\r\n"}) {
    SCOPED_TRACE(notes);
    std::string old = with_notes(plain(kList), "BETA", notes);
    old.replace(old.find(line), line.size(),
                "tios::BETA    \tequ\t_ROM_CALL_2 ; only in the demo\r\n");
    const std::string kept = keep(old, without);
    std::string section = kKeptHeading + ";@ BETA\r\n";
    const std::string kept_lines = notes + "; only in the demo\r\n";
    for (std::string_view lines = kept_lines; !lines.empty();) {
      const std::size_t end = lines.find('\n') + 1;
      section += ";|" + std::string(lines.substr(0, end));
      lines.remove_prefix(end);
    }
    EXPECT_EQ(kept, plain(without) + section);
    // Back with its entry, the comment is a line of the block's notes.
    EXPECT_EQ(keep(kept, kList), with_notes(plain(kList), "BETA", kept_lines));
  }
  std::string old = plain(kList);
  old.replace(old.find(line), line.size(),
              "tios::BETA    \tequ\t_ROM_CALL_2 ; only in the demo\r\n");
  std::size_t given = 0;
  keep(old, without, &given);
  EXPECT_EQ(given, 0u);  // a comment is no note
}

TEST(KeepNotes, LinesBeforeTheHeaderStayBeforeTheNewOne) {
  const std::string include = plain(kList);
  const std::string size_line = "JUMP_TABLE_SIZE\tequ\t100\t\t;64\r\n";
  const std::string mine = "; my project's ROM calls\r\n\r\n";
  EXPECT_EQ(keep(mine + include, kList), mine + include);
  // A line right after the size equate stays right after it beside them.
  const std::string beside =
      mine + replaced(include, size_line + "\r\n", size_line + "M\r\n\r\n");
  EXPECT_EQ(keep(beside, kList), beside);
  // An empty line alone, as an editor may leave at the top.
  EXPECT_EQ(keep("\r\n" + include, kList), "\r\n" + include);
  // With another list, they stay before the new header.
  const std::string list = "JUMP_TABLE_SIZE = 200\nALPHA = 4\n";
  EXPECT_EQ(keep(mine + include, list).substr(0, mine.size()), mine);
}

TEST(KeepNotes, ANoteAfterTheSizeStaysOnTheNewSizeLine) {
  const std::string list = "JUMP_TABLE_SIZE = 200\nALPHA = 4\n";
  const struct {
    const char* note;
    std::string old_line;
    std::string new_line;
  } rows[] = {
      {"after the size in hexadecimal",
       "JUMP_TABLE_SIZE\tequ\t100\t\t;64 size from ROM 2.09\r\n",
       "JUMP_TABLE_SIZE\tequ\t200\t\t;c8 size from ROM 2.09\r\n"},
      {"a comment of its own, blanks before it",
       "JUMP_TABLE_SIZE\tequ\t100\t\t;64   ; ROM 2.09\r\n",
       "JUMP_TABLE_SIZE\tequ\t200\t\t;c8   ; ROM 2.09\r\n"},
      {"in place of the size in hexadecimal",
       "JUMP_TABLE_SIZE equ 100 ; ROM 2.09\r\n",
       "JUMP_TABLE_SIZE\tequ\t200\t\t;c8 ; ROM 2.09\r\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.note);
    const std::string old = replaced(
        plain(kList), "JUMP_TABLE_SIZE\tequ\t100\t\t;64\r\n", row.old_line);
    const std::string once = keep(old, list);
    EXPECT_EQ(once,
              replaced(plain(list), "JUMP_TABLE_SIZE\tequ\t200\t\t;c8\r\n",
                       row.new_line));
    EXPECT_EQ(keep(once, list), once);
  }
}

TEST(KeepNotes, APersonsHeaderLinesStayWhereTheyStood) {
  // Among the header's lines, after any of them, with comments after the
  // header's own lines: with the same list the file comes back as it was;
  // with another, the lines stand after the same lines of the new header.
  const std::string include = plain(kList);
  const struct {
    const char* where;
    std::string old;
  } rows[] = {
      {"after the title",
       replaced(include, "; TI-92+ ROM Entry Points\r\n",
                "; TI-92+ ROM Entry Points\r\n; from ROM 2.09\r\n")},
      {"a lone ; and an empty line after the title",
       replaced(include, "; TI-92+ ROM Entry Points\r\n",
                "; TI-92+ ROM Entry Points\r\n;\r\n\r\n")},
      {"before the closing separator",
       replaced(include, "mkromcalls@example.org\r\n",
                "mkromcalls@example.org\r\n; mine\r\nMINE equ 1\r\n")},
      {"between the separator and the size",
       replaced(include, "\r\n\r\nJUMP_TABLE_SIZE",
                "\r\n\r\n; mine\r\n\r\nJUMP_TABLE_SIZE")},
      {"between the first separator and the title",
       replaced(include, "; TI-92+ ROM Entry Points\r\n",
                "; mine\r\n; TI-92+ ROM Entry Points\r\n")},
      {"comments after the header's lines",
       replaced(replaced(replaced(include, "Entry Points\r\n",
                                  "Entry Points   ; mine\r\n"),
                         "DoorsOS\r\n", "DoorsOS\t;and more\r\n"),
                "-\r\n\r\nJUMP", "- ; end\r\n\r\nJUMP")},
  };
  const std::string list = "JUMP_TABLE_SIZE = 200\nALPHA = 4\n";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.where);
    EXPECT_EQ(keep(row.old, kList), row.old);
    // The new header but for its size, and the blocks of the new list.
    const std::size_t size = row.old.find("JUMP_TABLE_SIZE\t");
    const std::string new_file = keep(row.old, list);
    EXPECT_EQ(new_file.substr(0, size), row.old.substr(0, size));
    EXPECT_EQ(new_file.substr(size),
              plain(list).substr(plain(list).find("JUMP_TABLE_SIZE\t")));
  }
}

TEST(KeepNotes, NoLineCarriedOverDefinesOneOfTheToolsSymbols) {
  // In a block's notes, in the text between blocks, in the header and in
  // a kept set that goes back to its entry.
  const std::string old_notes =
      "; Function : BETA (  )\r\ntios::BETA equ 9\r\n";
  std::string old = with_notes(plain(kList), "BETA", old_notes);
  const std::string after_alpha = "romfunc::ALPHA \tequ\t_ROM_CALL_1\r\n\r\n";
  old.insert(old.find(after_alpha) + after_alpha.size(),
             "JUMP_TABLE_SIZE EQU 5\r\n");
  old.insert(old.find(";\r\n;Created"), "doorsos::BETA equ 2\r\n");
  old += kKeptHeading + ";@ DELTA\r\n;|doorsos::DELTA equ 1\r\n";
  const std::string list = kList + "DELTA = 16\n";
  const std::string kept = keep(old, list);
  EXPECT_NE(kept.find("\r\n;tios::BETA equ 9\r\n"), std::string::npos);
  EXPECT_NE(kept.find("\r\n;JUMP_TABLE_SIZE EQU 5\r\n"), std::string::npos);
  EXPECT_NE(kept.find("\r\n;doorsos::DELTA equ 1\r\n"), std::string::npos);
  EXPECT_NE(kept.find("\r\n;doorsos::BETA equ 2\r\n"), std::string::npos);
  EXPECT_EQ(kept.find("\ntios::BETA equ"), std::string::npos);
  EXPECT_EQ(keep(kept, list), kept);
}

TEST(KeepNotes, TheKeptSectionHoldsOlderSetsFirstThenNewOnesInFileOrder) {
  // Blocks in an order that is neither the list's nor the alphabet's.
  const std::string list = "JUMP_TABLE_SIZE = 100\nZETA = 4\nDELTA = 8\n";
  std::string old = with_notes(plain(list), "ZETA", "; zeta\r\n");
  old = with_notes(old, "DELTA", "; delta\r\n");
  old += kKeptHeading + ";@ OMEGA\r\n;|; omega\r\n;@ ALPHA\r\n;|; alpha\r\n";
  EXPECT_EQ(keep(old, "JUMP_TABLE_SIZE = 100\nBETA = 4\n"),
            plain("JUMP_TABLE_SIZE = 100\nBETA = 4\n") + kKeptHeading +
                ";@ OMEGA\r\n;|; omega\r\n;@ ALPHA\r\n;|; alpha\r\n"
                ";@ ZETA\r\n;|; zeta\r\n;@ DELTA\r\n;|; delta\r\n");
}

TEST(KeepNotes, APersonsLineRightAfterTheToolsLinesStaysRightAfterThem) {
  const std::string include = plain(kList);
  const std::string size_line = "JUMP_TABLE_SIZE\tequ\t100\t\t;64\r\n";
  const std::string alpha_end = "romfunc::ALPHA \tequ\t_ROM_CALL_1\r\n";
  const std::string gamma_end = "romfunc::GAMMA \tequ\t_ROM_CALL_3\r\n";
  const std::string alias = "MY_ALIAS equ doorsos::ALPHA\r\n";
  const struct {
    const char* where;
    std::string old;
  } rows[] = {
      {"right after the size equate",
       replaced(include, size_line + "\r\n", size_line + "; ROM 2.09\r\n")},
      {"right after a block's equates",
       replaced(include, alpha_end + "\r\n", alpha_end + alias)},
      {"right after them, and an empty line of the person's after it",
       replaced(include, alpha_end + "\r\n", alpha_end + alias + "\r\n")},
      {"after an empty line of the person's",
       replaced(include, alpha_end + "\r\n", alpha_end + "\r\n\r\n" + alias)},
      {"right after the last block's equates",
       replaced(include, gamma_end + "\r\n", gamma_end + "; the end\r\n")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.where);
    // With the same list, only the tool's own lines are written anew: the
    // file comes back as it was.
    EXPECT_EQ(keep(row.old, kList), row.old);
  }
  // With ALPHA moved, its alias follows its new equates, right after them.
  const std::string moved =
      "JUMP_TABLE_SIZE = 100\nBETA = 8\nGAMMA = 12\nALPHA = 20\n";
  const std::string new_alpha_end = "romfunc::ALPHA \tequ\t_ROM_CALL_5\r\n";
  const std::string once =
      keep(replaced(include, alpha_end + "\r\n", alpha_end + alias), moved);
  EXPECT_NE(once.find(new_alpha_end + alias), std::string::npos) << once;
  EXPECT_EQ(keep(once, moved), once);
}

TEST(KeepNotes, ALineThatStoodForAGoneBlocksEmptyLineFollowsTheLastBlock) {
  // BETA's block ended in a line of the person's, with no empty line of
  // its own; BETA is gone, and the line follows the last block, right
  // after its equates, as it followed BETA's.
  const std::string include = plain(kList);
  const std::string beta_end = "romfunc::BETA \tequ\t_ROM_CALL_2\r\n";
  const std::string old =
      replaced(include, beta_end + "\r\n", beta_end + "; mine\r\n");
  const std::string list = "JUMP_TABLE_SIZE = 100\nALPHA = 4\nGAMMA = 12\n";
  const std::string once = keep(old, list);
  const std::string gamma_end = "romfunc::GAMMA \tequ\t_ROM_CALL_3\r\n";
  EXPECT_NE(once.find(gamma_end + "; mine\r\n"), std::string::npos) << once;
  EXPECT_EQ(keep(once, list), once);
}

TEST(KeepNotes, AnotherBuildsCreditGivesWayToThisBuilds) {
  const std::string include = plain(kList);
  const std::size_t start = include.find(";\r\n; ") + 3;
  const std::string credit =
      include.substr(start, include.find("\r\n", start) - start);
  // Two builds with other credits take turns on one file: nothing of the
  // other's credit stays, and nothing piles up.
  std::string file = include;
  for (int turn = 0; turn < 8; ++turn) {
    SCOPED_TRACE(turn);
    file = replaced(file, credit, "; Someone Else  -  se@example.org");
    file = keep(file, kList);
    EXPECT_EQ(file, include);
  }
}

TEST(KeepNotes, TheReportSaysWhatTheNewListChanged) {
  const std::string old =
      with_notes(plain("JUMP_TABLE_SIZE = 100\nALPHA = 4\nBETA = 8\nX = 12\n"
                       "X = 16\nGAMMA = 20\n"),
                 "BETA", kBetaNotes);
  const struct {
    const char* list;
    std::string report;
  } rows[] = {
      {"JUMP_TABLE_SIZE = 100\nALPHA = 4\nBETA = 8\nX = 12\nX = 16\n"
       "GAMMA = 20\n",
       "No entry is gone, moved or new.\r\n\r\n"},
      // BETA gone with its notes, the second X gone without, ALPHA and the
      // first X moved, DELTA new, a larger table.
      {"JUMP_TABLE_SIZE = 200\nDELTA = 0\nX = 40\nALPHA = 44\nGAMMA = 20\n",
       "Gone: BETA (was _ROM_CALL_2); its notes are kept at the end of "
       "romcalls.h.\r\n"
       "Gone: X (was _ROM_CALL_4).\r\n"
       "Moved: X from _ROM_CALL_3 to _ROM_CALL_A.\r\n"
       "Moved: ALPHA from _ROM_CALL_1 to _ROM_CALL_B.\r\n"
       "Programs that use a gone entry no longer assemble; programs built "
       "before call the wrong routine for a moved entry until they are "
       "built again.\r\n"
       "New: 1 entry: DELTA.\r\n"
       "JUMP_TABLE_SIZE is now 200 (was 100).\r\n\r\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.list);
    const std::unique_ptr<OldNotes> notes = OldNotes::read(old);
    ASSERT_NE(notes, nullptr);
    ChangeReport report;
    std::string include;
    convert_in_memory(row.list, include, notes.get(), &report);
    EXPECT_EQ(report.text(), row.report);
  }
}

TEST(KeepNotes, AGoneBlockWithCommentsOnItsEquatesAloneHasItsNotesKept) {
  // No notes of its own, but a comment on an equate: what is kept of it
  // goes to the kept section, and the report says so.
  const std::string list = "JUMP_TABLE_SIZE = 100\nALPHA = 4\nBETA = 8\n";
  const std::string old =
      replaced(plain(list), "tios::BETA    \tequ\t_ROM_CALL_2",
               "tios::BETA    \tequ\t_ROM_CALL_2 ; used by the clock");
  const std::unique_ptr<OldNotes> notes = OldNotes::read(old);
  ASSERT_NE(notes, nullptr);
  ChangeReport report;
  std::string include;
  convert_in_memory("JUMP_TABLE_SIZE = 100\nALPHA = 4\n", include, notes.get(),
                    &report);
  EXPECT_EQ(report.text(),
            "Gone: BETA (was _ROM_CALL_2); its notes are kept at the end of "
            "romcalls.h.\r\n"
            "Programs that use a gone entry no longer assemble.\r\n\r\n");
  EXPECT_NE(include.find(";|; used by the clock\r\n"), std::string::npos)
      << include;
}

// The new list of the renaming tests: BETA's call number now has another
// name.
const std::string kRenamedList =
    "JUMP_TABLE_SIZE = 100\nALPHA = 4\nBETA2 = 8\nGAMMA = 12\n";
const std::string kBeta2Notes =
    replaced(kBetaNotes, "; Function : BETA (", "; Function : BETA2 (");

// The conversion of `list` keeping the notes of `old` with `renames`, and
// the first rename refused, if any.
std::string keep_renamed(const std::string& old, const std::string& list,
                         const std::vector<OldNotes::Rename>& renames,
                         std::optional<OldNotes::RenameProblem>* refused,
                         ChangeReport* report = nullptr) {
  const std::unique_ptr<OldNotes> notes = OldNotes::read(old);
  EXPECT_NE(notes, nullptr) << "old file refused";
  if (!notes) return "";
  notes->carry_renamed(renames);
  std::string include;
  convert_in_memory(list, include, &*notes, report);
  const std::optional<OldNotes::RenameRefusal> refusal =
      notes->rename_refused();
  *refused = refusal ? std::optional(refusal->problem) : std::nullopt;
  return include;
}

TEST(KeepNotes, ARenamedEntryTakesTheNotesOfItsOldName) {
  const std::string commented =
      at_line_end(with_notes(plain(kList), "BETA", kBetaNotes),
                  "romfunc::BETA ", " ; mine");
  // The same notes kept at the end by a run without the rename, where
  // BETA2 got a block of its own.
  const std::string kept_earlier = keep(commented, kRenamedList);
  ASSERT_NE(kept_earlier.find(";@ BETA\r\n"), std::string::npos);
  const std::string expected_from_block =
      at_line_end(with_notes(plain(kRenamedList), "BETA2", kBeta2Notes),
                  "romfunc::BETA2 ", " ; mine");
  // Back from the kept section, the comment on the equate is a line.
  const std::string expected_from_kept =
      with_notes(plain(kRenamedList), "BETA2", kBeta2Notes + "; mine\r\n");
  const struct {
    const char* where;
    const std::string& old;
    const std::string& expected;
  } rows[] = {
      {"gone in this update", commented, expected_from_block},
      {"kept at the end by an earlier run", kept_earlier, expected_from_kept},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.where);
    std::optional<OldNotes::RenameProblem> refused;
    ChangeReport report;
    EXPECT_EQ(keep_renamed(row.old, kRenamedList, {{"BETA", "BETA2"}}, &refused,
                           &report),
              row.expected);
    EXPECT_EQ(refused, std::nullopt);
    EXPECT_NE(report.text().find("Renamed: BETA2 takes the notes of BETA.\r\n"),
              std::string::npos)
        << report.text();
    // Nothing is left to suggest a rename for.
    EXPECT_EQ(report.text().find("if it was renamed"), std::string::npos);
  }
}

TEST(KeepNotes, ARenameCarriesTheLinesAmongTheOldBlocksOwnOnce) {
  const std::string line = "; mine, between the equates\r\n";
  const std::string old =
      replaced(with_notes(plain(kList), "BETA", kBetaNotes),
               "doorsos::BETA \tequ\t_ROM_CALL_2\r\n",
               "doorsos::BETA \tequ\t_ROM_CALL_2\r\n" + line);
  std::optional<OldNotes::RenameProblem> refused;
  const std::string made =
      keep_renamed(old, kRenamedList, {{"BETA", "BETA2"}}, &refused);
  EXPECT_EQ(made,
            replaced(with_notes(plain(kRenamedList), "BETA2", kBeta2Notes),
                     "doorsos::BETA2 \tequ\t_ROM_CALL_2\r\n",
                     "doorsos::BETA2 \tequ\t_ROM_CALL_2\r\n" + line));
}

TEST(KeepNotes, ARenameOnlyNamesTheNewNameOnItsFunctionLine) {
  const struct {
    std::string function_line;
    std::string renamed;
  } rows[] = {
      {"; Function : BETA (int)", "; Function : BETA2 (int)"},
      {"; Function : BETA", "; Function : BETA2"},
      {"; Function : BETA(int)", "; Function : BETA2(int)"},
      // Another name that begins with the old one, or other words, stay.
      {"; Function : BETAX (int)", "; Function : BETAX (int)"},
      {"; Draws BETA", "; Draws BETA"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.function_line);
    const std::string old = with_notes(
        plain(kList), "BETA", row.function_line + "\r\n; Use : it\r\n");
    std::optional<OldNotes::RenameProblem> refused;
    EXPECT_EQ(keep_renamed(old, kRenamedList, {{"BETA", "BETA2"}}, &refused),
              with_notes(plain(kRenamedList), "BETA2",
                         row.renamed + "\r\n; Use : it\r\n"));
  }
}

TEST(KeepNotes, ARenameThatCannotBeMadeIsRefused) {
  using Problem = OldNotes::RenameProblem;
  const std::string noted = with_notes(plain(kList), "BETA", kBetaNotes);
  const struct {
    const char* behaviour;
    std::string old;
    std::string list;
    OldNotes::Rename rename;
    Problem problem;
  } rows[] = {
      {"the old name has no notes",
       plain(kList),
       kRenamedList,
       {"BETA", "BETA2"},
       Problem::kOldHasNoNotes},
      {"the old name is nowhere",
       noted,
       kRenamedList,
       {"NOPE", "BETA2"},
       Problem::kOldHasNoNotes},
      {"the new name is not in the list",
       noted,
       kRenamedList,
       {"BETA", "DELTA"},
       Problem::kNewNotInList},
      {"the new name has notes of its own",
       with_notes(noted, "GAMMA", "; Function : GAMMA (mine)\r\n"),
       kRenamedList,
       {"BETA", "GAMMA"},
       Problem::kNewHasNotes},
      {"the new name has only a comment of its own",
       at_line_end(noted, "tios::GAMMA ", " ; mine"),
       kRenamedList,
       {"BETA", "GAMMA"},
       Problem::kNewHasNotes},
      {"the old name is still in the list",
       noted,
       kList,
       {"BETA", "GAMMA"},
       Problem::kOldInList},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.behaviour);
    std::optional<Problem> refused;
    keep_renamed(row.old, row.list, {row.rename}, &refused);
    EXPECT_EQ(refused, row.problem);
  }
}

// The conversion of `list` keeping the notes of `here`, filled from
// `there`, and its report.
std::string keep_filled(const std::string& here, const std::string& there,
                        const std::string& list, ChangeReport& report) {
  const std::unique_ptr<OldNotes> here_notes = OldNotes::read(here);
  const std::unique_ptr<OldNotes> there_notes = OldNotes::read(there);
  EXPECT_NE(here_notes, nullptr);
  EXPECT_NE(there_notes, nullptr);
  if (!here_notes || !there_notes) return "";
  there_notes->read_to_end();
  here_notes->fill_from(*there_notes);
  report.notes_from("there.h");
  std::string include;
  convert_in_memory(list, include, &*here_notes, &report);
  return include;
}

TEST(KeepNotes, EntriesWithNothingHereTakeWhatTheOtherFileHas) {
  const std::string alpha_mine = "; Function : ALPHA (mine)\r\n";
  const std::string alpha_theirs = "; Function : ALPHA (theirs)\r\n";
  const std::string here =
      at_line_end(with_notes(plain(kList), "ALPHA", alpha_mine), "tios::GAMMA ",
                  " ; my comment");
  // There the entries come in another order: each is found by its name.
  const std::string other_list =
      "JUMP_TABLE_SIZE = 100\nGAMMA = 0\nBETA = 8\nALPHA = 4\n";
  const std::string there = at_line_end(
      at_line_end(
          with_notes(with_notes(plain(other_list), "ALPHA", alpha_theirs),
                     "BETA", kBetaNotes),
          "romfunc::BETA ", " ; their comment"),
      "tios::GAMMA ", " ; their comment");
  ChangeReport report;
  const std::string made = keep_filled(here, there, kList, report);
  // ALPHA and GAMMA keep what they have here; BETA, which had nothing,
  // takes its notes and comment from there.
  EXPECT_EQ(
      made,
      at_line_end(
          at_line_end(with_notes(with_notes(plain(kList), "ALPHA", alpha_mine),
                                 "BETA", kBetaNotes),
                      "romfunc::BETA ", " ; their comment"),
          "tios::GAMMA ", " ; my comment"));
  EXPECT_NE(report.text().find("From there.h: 1 entry takes its notes from "
                               "there: BETA.\r\n"),
            std::string::npos)
      << report.text();
  EXPECT_NE(report.text().find("Different in there.h: the notes of 2 "
                               "entries, which keep their own: ALPHA, "
                               "GAMMA.\r\n"),
            std::string::npos)
      << report.text();
  // Filled once, the file has nothing more to take, and nothing differs
  // but what differed.
  ChangeReport again;
  EXPECT_EQ(keep_filled(made, there, kList, again), made);
  EXPECT_EQ(again.text().find("From there.h"), std::string::npos);
}

TEST(KeepNotes, FindAndTallyTellWhatTheFileHolds) {
  const std::string list =
      "JUMP_TABLE_SIZE = 100\nALPHA = 4\nBETA = 8\nGAMMA = 12\nDELTA = 16\n";
  const std::string old =
      keep(with_notes(with_notes(plain(list), "BETA", kBetaNotes), "DELTA",
                      "; Function : DELTA (gone)\r\n"),
           kList);  // DELTA's notes are kept at the end
  const std::unique_ptr<OldNotes> notes = OldNotes::read(old);
  ASSERT_NE(notes, nullptr);
  const OldNotes::Found beta = notes->find("BETA");
  EXPECT_TRUE(beta.in_block);
  EXPECT_EQ(beta.notes.lines, std::optional<std::string_view>(kBetaNotes));
  EXPECT_EQ(beta.call_number, std::optional<std::uint32_t>(2));
  const OldNotes::Found delta = notes->find("DELTA");
  EXPECT_FALSE(delta.in_block);
  EXPECT_EQ(delta.kept_lines, "; Function : DELTA (gone)\r\n");
  EXPECT_FALSE(notes->find("EPSILON").in_block);
  EXPECT_TRUE(notes->find("EPSILON").kept_lines.empty());
  EXPECT_EQ(notes->names(),
            (std::vector<std::string_view>{"ALPHA", "BETA", "GAMMA", "DELTA"}));

  const std::unique_ptr<OldNotes> counted = OldNotes::read(old);
  std::string include;
  convert_in_memory(kList, include, &*counted);
  EXPECT_EQ(counted->tally().entries, 3u);
  EXPECT_EQ(counted->tally().with_notes, 1u);
  EXPECT_EQ(counted->tally().first_without,
            (std::vector<std::string>{"ALPHA", "GAMMA"}));
}

}  // namespace
}  // namespace mkromcalls

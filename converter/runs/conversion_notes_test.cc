// The conversion that keeps an older file's notes: blocks paired with
// entries by name, read as the entries ask, what a person added kept in
// its place, and the kept section.
#include "runs/conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "byte_sources.h"
#include "keeping.h"
#include "old_file/old_notes.h"
#include "old_files.h"
#include "report/change_report.h"

namespace mkromcalls {
namespace {

using testing_support::after_lines;
using testing_support::at_line_end;
using testing_support::kBetaNotes;
using testing_support::keep;
using testing_support::keep_from;
using testing_support::kKeptHeading;
using testing_support::kList;
using testing_support::kSeparator;
using testing_support::lf_only;
using testing_support::on_lines;
using testing_support::plain;
using testing_support::replaced;
using testing_support::with_notes;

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
                                ";@ X (was _ROM_CALL_3)\r\n;|; second X\r\n");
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
  std::string expected_section = kKeptHeading + ";@ BETA (was _ROM_CALL_2)\r\n";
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

}  // namespace
}  // namespace mkromcalls

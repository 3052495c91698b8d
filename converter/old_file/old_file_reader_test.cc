/*
 * Checks the reader by writing all it found in a file out as one text, which tests search for
 * expected pieces. Most table tests also read the same bytes one at a time and compare the two
 * texts, so that the fast path for whole blocks is held to what the line-by-line reader gives. The
 * fast path's own functions are called directly as well, since equal texts alone don't show which
 * path was taken. Tests of partial reading and of foreign files drive the reader step by step
 * instead. Old files are made by `plain` from a short list and then changed by replacing exact
 * bytes, so the strings replaced must match the tool's output, blanks and CR LF included.
 */
#include "old_file/old_file_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "byte_sources.h"
#include "format/include_lines.h"
#include "old_files.h"

namespace mkromcalls {
namespace {

using testing_support::fresh;
using testing_support::kBetaNotes;
using testing_support::kList;
using testing_support::kSeparator;
using testing_support::lf_only;
using testing_support::plain;
using testing_support::replaced;
using testing_support::with_notes;

// Joins the pieces into a string of its own. The pieces are views, so the arena behind them must
// still be alive here.
std::string joined(const TextPieces& text) {
  std::string bytes;
  for (const std::string_view piece : text) bytes += piece;
  return bytes;
}

// Everything the reader found in the file `source` gives, read to its end,
// as text to compare.
std::string described(ByteSource& source) {
  // Declared before the parts, whose views see its bytes, and so destroyed after them. The text
  // returned is a copy and needs neither.
  NotesArena arena;
  OldFileParts parts;
  OldFileReader reader(source, parts, arena);
  reader.read_to_end();
  // The failure marks come first and stand only when set. The failed-read test relies on this: it
  // wants "read failed" at the very start, which also rules out "foreign" before it.
  std::string text = reader.foreign() ? "foreign\n" : "";
  if (reader.read_failed()) text += "read failed\n";
  if (parts.jump_table_size) {
    text += "size " + std::to_string(*parts.jump_table_size) + "\n";
  }
  // Header lines are numbered from 0, so "header 1" is the second line. Lines with nothing added
  // are left out, which keeps an untouched header silent.
  for (std::size_t line = 0; line < parts.header.after_text.size(); ++line) {
    if (!parts.header.after_text[line].empty()) {
      text += "header " + std::to_string(line) + " + [" +
              std::string(parts.header.after_text[line]) + "]\n";
    }
    // `lines_after` may be shorter than `after_text`, so its size is checked before it is indexed.
    if (line < parts.header.lines_after.size() &&
        !parts.header.lines_after[line].empty()) {
      text += "after header " + std::to_string(line) + ": [" +
              joined(parts.header.lines_after[line]) + "]\n";
    }
  }
  // The bracket is closed before " right after" and the line end follow. A test that looks for
  // "before: []\n" thus also proves that the mark is missing.
  text += "before: [" + joined(parts.text_before_blocks) + "]";
  if (parts.text_before_blocks_right_after) text += " right after";
  text += "\n";
  for (const OldFileParts::Block& block : parts.blocks) {
    text += "block " + std::string(block.name);
    text += block.call_known ? " call " + std::to_string(block.call_number)
                             : " no call";
    // Three outcomes are told apart: "fresh" when the notes were the exact template and weren't
    // kept, "template" when they say no more than the template but differ in bytes, such as
    // stripped trailing blanks, and "notes" when a person wrote something.
    if (!block.notes_kept) {
      text += " fresh";
    } else {
      text += (block.has_notes ? " notes [" : " template [") +
              std::string(block.notes) + "]";
    }
    if (block.as_written) text += " as written";
    if (block.additions != OldFileParts::kNone) {
      const BlockAdditions& additions = parts.additions[block.additions];
      text += " opening [" + std::string(additions.opening) + "] closing [" +
              std::string(additions.closing) + "] after it [" +
              std::string(additions.after_closing) + "]";
      // The index is the equate's form, not its place in the file: 0 for doorsos, 1 for tios, 2
      // for romfunc. Empty ones are written too, so a comment that lands on the wrong equate
      // changes the text.
      for (std::size_t form = 0; form < additions.equates.size(); ++form) {
        text += " equate " + std::to_string(form) + " [" +
                std::string(additions.equates[form]) + "] then [" +
                std::string(additions.after_equate[form]) + "]";
      }
    }
    // The last block shows " after []" when text followed it. The reader's `finish` swaps that
    // text into `text_at_end` but leaves the block's index set, so the block points at what was
    // swapped back, an empty text.
    if (block.text_after != OldFileParts::kNone) {
      text += " after [" + joined(parts.texts[block.text_after]) + "]";
      // This mark stays on the last block too, although its text has moved: `finish` copies the
      // flag to the end text and doesn't clear it here.
      if (block.text_right_after) text += " right after";
    }
    text += "\n";
  }
  text += "at end: [" + joined(parts.text_at_end) + "]";
  if (parts.text_at_end_right_after) text += " right after";
  text += "\n";
  text += "section: [" + joined(parts.kept_section_text) + "]\n";
  for (const OldFileParts::KeptSet& set : parts.kept) {
    text +=
        "set " + std::string(set.name) + " [" + std::string(set.lines) + "]\n";
  }
  for (const OldFileParts::NameUse& use : parts.name_uses) {
    text += "uses";
    for (const std::string& name : use.names) text += " " + name;
    text += " in [" + use.line + "]\n";
  }
  // These marks are whole lines after everything else, so a test can search for one without
  // knowing the blocks before it.
  if (parts.header_differs) text += "header differs\n";
  if (parts.credit_of_another_build) text += "credit of another build\n";
  if (parts.size_line_differs) text += "size line differs\n";
  if (parts.lines_retired) text += "lines retired\n";
  return text;
}

std::string described(std::string_view bytes) {
  MemorySource source(bytes);
  return described(source);
}

// Read a byte at a time, no block stands whole in the bytes at hand.
std::string described_line_by_line(std::string_view bytes) {
  testing_support::ChunkedSource source(bytes, 1);
  return described(source);
}

// Most blocks stand whole in one read and are taken at once; read a byte
// at a time, each is taken line by line. Both must give the same parts,
// for blocks of every shape near what the tool writes.
TEST(OldFileReader, ABlockTakenWholeGivesWhatItsLinesGive) {
  const std::string include = plain(kList);
  const std::string filled = with_notes(include, "BETA", kBetaNotes);
  // The separator without its CR LF, so that rows can put blanks or a comment on the same line.
  const std::string separator = kSeparator.substr(0, kSeparator.size() - 2);
  // Spelled byte for byte as the include file holds them, since rows replace this run. Each
  // prefixed name is padded to 14 characters before the tab: "doorsos::BETA" has 13 and gets one
  // blank, "tios::BETA" has 10 and gets four.
  const std::string beta_equates =
      "doorsos::BETA \tequ\t_ROM_CALL_2\r\n"
      "tios::BETA    \tequ\t_ROM_CALL_2\r\n"
      "romfunc::BETA \tequ\t_ROM_CALL_2\r\n";
  // Rows marked true are changes the fast path must still accept: other comment lines or empty
  // lines between the separators, or text after the block's empty line. Changes to the separators,
  // equates or line ends must send the block to the line-by-line reader.
  const struct {
    const char* shape;
    std::string old;
    bool whole;  // BETA's block is taken whole when read at once
  } rows[] = {
      {"notes filled in", filled, true},
      {"the template but for white space",
       with_notes(include, "BETA",
                  "; Function :  BETA (  )\r\n;\r\n; Use :\t\r\n;  "
                  "\r\n;Input>\r\n;Out>\r\n"),
       true},
      {"the template and one line more",
       with_notes(include, "BETA", fresh("BETA") + ";\r\n"), true},
      {"the template without its last line",
       with_notes(include, "BETA", replaced(fresh("BETA"), ";Out>   \r\n", "")),
       true},
      {"a note line that starts as a separator does",
       with_notes(include, "BETA", kBetaNotes + ";-- see ALPHA\r\n"), false},
      {"a separator line with a comment among the notes",
       with_notes(
           include, "BETA",
           "; Function : BETA (  )\r\n" + separator + " ; more\r\n;Out> x\r\n"),
       false},
      {"blanks after the closing separator",
       replaced(filled, kBetaNotes + kSeparator,
                kBetaNotes + separator + "  \r\n"),
       false},
      {"an indented note line",
       with_notes(include, "BETA", kBetaNotes + "  ; indented\r\n"), false},
      {"a definition among the notes",
       with_notes(include, "BETA", kBetaNotes + "doorsos::BETA equ 5\r\n"),
       false},
      {"an empty line among the notes",
       with_notes(include, "BETA", "\r\n" + kBetaNotes + "\r\n"), true},
      {"a line that is not a comment among the notes",
       with_notes(include, "BETA", kBetaNotes + "x = 1\r\n"), false},
      {"an empty line between the closing separator and the equates",
       replaced(filled, kSeparator + beta_equates,
                kSeparator + "\r\n" + beta_equates),
       false},
      {"the equates in another order",
       replaced(filled, beta_equates,
                "tios::BETA    \tequ\t_ROM_CALL_2\r\n"
                "doorsos::BETA \tequ\t_ROM_CALL_2\r\n"
                "romfunc::BETA \tequ\t_ROM_CALL_2\r\n"),
       false},
      {"a comment on an equate",
       replaced(filled, "tios::BETA    \tequ\t_ROM_CALL_2\r\n",
                "tios::BETA    \tequ\t_ROM_CALL_2 ; fast\r\n"),
       false},
      {"a comment on the first equate",
       replaced(filled, "doorsos::BETA \tequ\t_ROM_CALL_2\r\n",
                "doorsos::BETA \tequ\t_ROM_CALL_2 ; fast\r\n"),
       false},
      {"the same comment on every equate",
       replaced(filled, beta_equates,
                "doorsos::BETA \tequ\t_ROM_CALL_2 ;x\r\n"
                "tios::BETA    \tequ\t_ROM_CALL_2 ;x\r\n"
                "romfunc::BETA \tequ\t_ROM_CALL_2 ;x\r\n"),
       false},
      {"an equate of another name",
       replaced(filled, "romfunc::BETA ", "romfunc::BETB "), false},
      {"an equate of another value",
       replaced(filled, "tios::BETA    \tequ\t_ROM_CALL_2",
                "tios::BETA    \tequ\t_ROM_CALL_3"),
       false},
      {"the equates spelled otherwise",
       replaced(filled, beta_equates,
                "doorsos::BETA EQU 2 \r\n"
                "tios::BETA    EQU 2 \r\n"
                "romfunc::BETA EQU 2 \r\n"),
       false},
      {"white space inside the name of every equate",
       replaced(replaced(replaced(filled, "doorsos::BETA ", "doorsos::BE\tTA "),
                         "tios::BETA ", "tios::BE\tTA "),
                "romfunc::BETA ", "romfunc::BE\tTA "),
       false},
      {"an indented equate", replaced(filled, beta_equates, " " + beta_equates),
       false},
      {"an equate deleted", replaced(filled, "tios::BETA    ", "; tios::BETA"),
       false},
      {"a fourth equate",
       replaced(filled, beta_equates,
                beta_equates + "tios::BETA    \tequ\t_ROM_CALL_2 ; again\r\n"),
       false},
      {"no empty line after the equates",
       replaced(filled, beta_equates + "\r\n", beta_equates), false},
      {"text after the empty line",
       replaced(filled, beta_equates + "\r\n",
                beta_equates + "\r\n; between\r\n"),
       true},
      {"a lone CR in a note",
       with_notes(include, "BETA", kBetaNotes + "; a\rb\r\n"), false},
      {"the Function line of another entry",
       with_notes(include, "BETA", fresh("GAMMA")), true},
      {"LF line ends", lf_only(filled), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shape);
    // Holds for rows of both kinds: where the fast path declines, reading at once falls back to
    // lines and must still agree.
    EXPECT_EQ(described(row.old), described_line_by_line(row.old));
    // The fast path takes exactly the rows it is meant to.
    // BETA's block follows ALPHA's, which no row changes.
    const std::size_t alpha = row.old.find("romfunc::ALPHA");
    // romfunc::ALPHA is the last equate of ALPHA's block, so the next empty line closes that block
    // and BETA's separator starts after it. "\r\n\r\n" is 4 bytes to step over. The row with LF
    // line ends has no such run, and there "\n\n" is 2 bytes.
    const std::size_t crlf = row.old.find("\r\n\r\n", alpha);
    const std::size_t start =
        crlf != std::string::npos ? crlf + 4 : row.old.find("\n\n", alpha) + 2;
    WholeBlock block;
    // Asked directly, because a fast path that took nothing would still pass the comparison above.
    EXPECT_EQ(whole_block_at(row.old.data() + start,
                             row.old.data() + row.old.size(), block),
              row.whole);
  }
}

// The quickest path takes only a block that is fresh byte for byte and
// whole: with one byte changed anywhere in it (each place, a few values,
// line ends and blanks among them), or cut short anywhere, it takes none,
// and the block is read as its lines read it.
TEST(OldFileReader, AFreshBlockChangedAnywhereReadsAsItsLinesRead) {
  // BETA is last in the list, so its block ends where the file does. Its 44 comes out as call 0xB,
  // as 44 / 4 = 11, which puts a hex letter into the equates.
  const std::string include =
      plain("JUMP_TABLE_SIZE = 100\nAB = 4\nBETA = 44\n");
  // The separator is searched for together with the Function line, which finds BETA's opening
  // separator and not a closing one, as equates follow those.
  const std::size_t block = include.find(kSeparator + "; Function : BETA");
  ASSERT_NE(block, std::string::npos);
  const char* const end = include.data() + include.size();
  WholeBlock taken;
  // The unchanged block must be taken first. Without this, a function that refuses everything
  // would pass all the checks in the loop.
  ASSERT_TRUE(fresh_block_at(include.data() + block, end, taken));
  EXPECT_EQ(taken.name, "BETA");
  EXPECT_EQ(taken.call_number, 0xBu);
  // The notes are given even for a fresh block. It is the reader's `take` that leaves them out of
  // the arena when `fresh` is set.
  EXPECT_EQ(taken.notes, fresh("BETA"));
  EXPECT_FALSE(taken.has_notes);
  // The block runs to the file's last byte, its own empty line included. The loop below depends on
  // that: each cut and each changed byte falls inside the block.
  EXPECT_EQ(taken.end, end);
  // Cutting at `at` leaves `at - block` bytes, from none up to one short of the whole, so the
  // complete block is not among the cuts.
  for (std::size_t at = block; at < include.size(); ++at) {
    EXPECT_FALSE(
        fresh_block_at(include.data() + block, include.data() + at, taken))
        << "cut at byte " << at - block;
    for (const char byte : {'\r', '\n', ' ', '\t', 'X', '0', ';', '-'}) {
      // Putting the same byte back would leave the block fresh, and the checks below would rightly
      // fail.
      if (include[at] == byte) continue;
      std::string changed = include;
      changed[at] = byte;
      SCOPED_TRACE("byte " + std::to_string(at - block) + " made " +
                   testing::PrintToString(byte));
      EXPECT_FALSE(fresh_block_at(changed.data() + block,
                                  changed.data() + changed.size(), taken));
      // No particular result is expected here, as a changed byte may leave a block with notes, a
      // block with a person's line after it, or plain text. With the B of tios::BETA made X, for
      // example, the equate names another entry and becomes a person's line.
      EXPECT_EQ(described(changed), described_line_by_line(changed));
    }
  }
}

// The prefixes rank doorsos, tios, romfunc, whatever order the lines stand in. With romfunc::B
// giving call 1 and tios::B giving call 2, the tios equate owns the block, so the call is 2. With
// no equates at all, the name comes from the Function line and there is no call number.
TEST(OldFileReader, ABlockBelongsToTheEntryItsFirstPrefixNames) {
  // A list with a size and no entries gives the header alone, closed by its empty line, so a block
  // can be appended straight to it.
  const std::string header = plain("JUMP_TABLE_SIZE = 100\n");
  const struct {
    const char* order;
    std::string notes;
    std::string equates;
    std::string block;  // as described
  } rows[] = {
      {"doorsos, tios, romfunc", "; mine\r\n",
       "doorsos::A equ 1\r\ntios::A equ 1\r\nromfunc::A equ 1\r\n",
       "block A no call notes [; mine\r\n]"},
      {"tios, then doorsos", "; mine\r\n",
       "tios::A equ 1 ; t\r\ndoorsos::A equ 2 ; d\r\n",
       "block A no call notes [; mine\r\n] opening [] closing [] after it [] "
       "equate 0 [ ; d] then [] equate 1 [ ; t] then [] equate 2 [] then []"},
      {"romfunc, then tios", "; mine\r\n",
       "romfunc::B equ _ROM_CALL_1\r\ntios::B equ _ROM_CALL_2\r\n",
       "block B call 2 notes [; mine\r\n]"},
      {"romfunc alone", "; mine\r\n", "romfunc::C equ 1\r\n",
       "block C no call notes [; mine\r\n]"},
      {"none: the Function line", "; Function : F (int)\r\n", "",
       "block F no call notes [; Function : F (int)\r\n]"},
      {"the owner's fresh template, named after it", fresh("A"),
       "romfunc::A equ 1\r\ndoorsos::A equ 1\r\n", "block A no call fresh"},
      // An editor stripped its trailing blanks: no notes, but the lines
      // stay as they are.
      {"the template but for trailing blanks",
       "; Function : A (  )\r\n;\r\n; Use :\r\n;\r\n;Input>\r\n;Out>\r\n",
       "doorsos::A equ 1\r\n",
       "block A no call template [; Function : A (  )\r\n;\r\n; Use :\r\n;"
       "\r\n;Input>\r\n;Out>\r\n]"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.order);
    // The last CR LF is the block's own empty line. In the row without equates the reader holds
    // that line after the second separator; at the end of the file it finds the Function line,
    // makes the block, and lets the held line close it, so no text is left over.
    const std::string old =
        header + kSeparator + row.notes + kSeparator + row.equates + "\r\n";
    const std::string parts = described(old);
    // Line ends on both sides make the whole line match: an unexpected " as written" or " after ["
    // fails the test.
    EXPECT_NE(parts.find("\n" + row.block + "\n"), std::string::npos) << parts;
    EXPECT_EQ(parts, described_line_by_line(old));
  }
}

// An equate that isn't the block's turns the empty line after it into text. The reader drops that
// line only when nothing of a person's came before it, so the expected text is the equate made a
// comment, then "\r\n" for the empty line.
TEST(OldFileReader, AnEquateOfAnotherNameAmongABlocksIsAPersonsLine) {
  // It stays, made a comment, with its own comment on it, right after the
  // block's equates; the block's comments stay the block's. The first
  // equate of the first prefix owns the block, a second of that prefix is
  // another name's.
  const std::string header = plain("JUMP_TABLE_SIZE = 100\n");
  const struct {
    const char* shape;
    std::string equates;
    std::string after;  // the last line, what follows it
    // Covers two lines of the description, the block's and the end text's, because the stray
    // equate follows the last block and so is moved to the end of the file.
    std::string described;
  } rows[] = {
      {"under the block's equates",
       "doorsos::A equ _ROM_CALL_1\r\ntios::A equ _ROM_CALL_1\r\n"
       "romfunc::A equ _ROM_CALL_1\r\ntios::BB equ _ROM_CALL_1 ; keep me\r\n",
       "\r\n",
       "block A call 1 notes [; mine\r\n] after [] right after\n"
       "at end: [;tios::BB equ _ROM_CALL_1 ; keep me\r\n\r\n] right after\n"},
      {"among them, the block's comments staying the block's",
       "doorsos::A equ _ROM_CALL_1 ; a\r\ntios::BB equ _ROM_CALL_2 ; b\r\n"
       "tios::A equ _ROM_CALL_1\r\n",
       "\r\n",
       "block A call 1 notes [; mine\r\n] opening [] closing [] after it [] "
       "equate 0 [ ; a] then [] equate 1 [] then [] equate 2 [] then [] after "
       "[] right after\n"
       "at end: [;tios::BB equ _ROM_CALL_2 ; b\r\n\r\n] right after\n"},
      {"before the owner's",
       "tios::BB equ _ROM_CALL_2\r\ndoorsos::A equ _ROM_CALL_1\r\n", "\r\n",
       "block A call 1 notes [; mine\r\n] after [] right after\n"
       "at end: [;tios::BB equ _ROM_CALL_2\r\n\r\n] right after\n"},
      {"a second of the first prefix",
       "doorsos::A equ _ROM_CALL_1\r\ndoorsos::OTHER equ _ROM_CALL_2\r\n",
       "\r\n",
       "block A call 1 notes [; mine\r\n] after [] right after\n"
       "at end: [;doorsos::OTHER equ _ROM_CALL_2\r\n\r\n] right after\n"},
      {"with a person's line after it",
       "doorsos::A equ _ROM_CALL_1\r\ntios::BB equ _ROM_CALL_1\r\n",
       "; mine too\r\n",
       "block A call 1 notes [; mine\r\n] after [] right after\n"
       "at end: [;tios::BB equ _ROM_CALL_1\r\n; mine too\r\n] right after\n"},
      {"at the end of the file",
       "doorsos::A equ _ROM_CALL_1\r\ntios::BB equ _ROM_CALL_1", "",
       "block A call 1 notes [; mine\r\n] after [] right after\n"
       "at end: [;tios::BB equ _ROM_CALL_1\r\n] right after\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shape);
    // No empty line is added here; `after` supplies what follows. In the last row nothing does,
    // not even a line end: `finish` ends the equates with no line at hand, and the text holds the
    // equate alone.
    const std::string old = header + kSeparator + "; mine\r\n" + kSeparator +
                            row.equates + row.after;
    const std::string parts = described(old);
    EXPECT_NE(parts.find("\n" + row.described), std::string::npos) << parts;
    EXPECT_EQ(parts, described_line_by_line(old));
  }
}

TEST(OldFileReader, ReadsOnlyAsFarAsAsked) {
  const std::string old = with_notes(plain(kList), "BETA", kBetaNotes);
  MemorySource source(old);
  NotesArena arena;
  OldFileParts parts;
  OldFileReader reader(source, parts, arena);
  // The number counts blocks from the start of the file, not further ones: asking for 1 and then 2
  // reads one more block.
  reader.read_blocks(1);
  EXPECT_EQ(parts.block_count(), 1u);
  // The reader counts as ended when its source gives no more bytes, not when it has stopped at the
  // blocks asked for. What the last read gave and wasn't yet cut is kept for the next call.
  EXPECT_FALSE(reader.ended());
  reader.read_blocks(2);
  EXPECT_EQ(parts.block_count(), 2u);
  EXPECT_EQ(parts.block_at(1).notes, kBetaNotes);
  reader.read_to_end();
  // The block count stays below what `read_to_end` asks for, so the loop runs on until the source
  // is empty, which also closes the open text and drops the sorting state.
  EXPECT_EQ(parts.block_count(), 3u);
  EXPECT_TRUE(reader.ended());
  EXPECT_FALSE(reader.foreign());
  EXPECT_FALSE(reader.read_failed());
}

TEST(OldFileReader, AnEndOfFileByteAtTheEndIsPassedOver) {
  const std::string old =
      with_notes(plain(kList), "BETA", kBetaNotes) + "; the end of my file\r\n";
  // The byte is tried after CR LF, after LF, and in place of the last line end. In the third case
  // the last line must read as if it had ended in CR LF. The description doesn't show
  // `other_line_ends`, so that difference is not compared here.
  EXPECT_EQ(described(old + "\x1a"), described(old));
  EXPECT_EQ(described(lf_only(old) + "\x1a"), described(lf_only(old)));
  EXPECT_EQ(described(old.substr(0, old.size() - 2) + "\x1a"), described(old));
}

TEST(OldFileReader, AFailedReadEndsTheFileThere) {
  const std::string old = with_notes(plain(kList), "BETA", kBetaNotes);
  // The first read gives the header and ALPHA's block.
  const std::size_t beta = old.find(kSeparator + "; Function : BETA");
  // Gives all bytes before BETA's opening separator and then fails. `old` must outlive the source,
  // which is handed a view of it.
  testing_support::FailingSource source(std::string_view(old).substr(0, beta));
  const std::string parts = described(source);
  // Finding it at position 0 means the text starts with it. The reader still closes what it has
  // sorted after a failed read, so ALPHA's block is there in full.
  EXPECT_EQ(parts.rfind("read failed\n", 0), 0u) << parts;
  EXPECT_NE(parts.find("block ALPHA call 1 fresh"), std::string::npos);
  EXPECT_EQ(parts.find("BETA"), std::string::npos);
}

// The number after _ROM_CALL_ is hexadecimal: 2F is 2 * 16 + 15 = 47. A plain value such as 5 is a
// person's and gives no call number, though the equate still names the block.
TEST(OldFileReader, ABlocksCallNumberIsTheOneItsOwnersEquateGives) {
  const std::string header = plain("JUMP_TABLE_SIZE = 100\n");
  const struct {
    const char* block;
    std::string equates;
    std::string described;
  } rows[] = {
      {"as the tool writes it",
       "doorsos::A \tequ\t_ROM_CALL_2F\r\ntios::A    \tequ\t_ROM_CALL_2F\r\n"
       "romfunc::A \tequ\t_ROM_CALL_2F\r\n",
       "block A call 47"},
      {"the owner's, not the first's",
       "tios::B equ _ROM_CALL_5\r\ndoorsos::A equ _ROM_CALL_6\r\n",
       "block A call 6"},
      {"a value of a person's", "doorsos::A equ 5\r\n", "block A no call"},
      {"no equates", "", "block F no call"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.block);
    // The Function line names F in all rows, yet blocks with equates are called A: the name falls
    // back to the Function line when no equate follows.
    const std::string old = header + kSeparator + "; Function : F (int)\r\n" +
                            kSeparator + row.equates + "\r\n";
    const std::string parts = described(old);
    // The blank after the expected words ends the number, so that "call 6" can't be found inside a
    // longer one such as "call 60".
    EXPECT_NE(parts.find("\n" + row.described + " "), std::string::npos)
        << parts;
    EXPECT_EQ(parts, described_line_by_line(old));
  }
  // A header with no blocks after it is still the tool's, and its size is read.
  EXPECT_NE(described(header).find("size 100\n"), std::string::npos);
}

TEST(OldFileReader, TheCreditLineOfAnyBuildIsTheTools) {
  const std::string include = plain(kList);
  // Picks out the credit by its place: the first line starting with "; " that follows a ; at a
  // line's end. The 3 steps over that ";\r\n", and the length stops before the credit's own CR LF,
  // so rows that remove the line must add it back to the search.
  const std::string credit =
      include.substr(include.find(";\r\n; ") + 3,
                     include.find("\r\n", include.find(";\r\n; ") + 3) -
                         include.find(";\r\n; ") - 3);
  // Guards the search above. If the header's layout changed, another line would be picked and the
  // rows would replace the wrong text.
  ASSERT_TRUE(include_lines::is_credit_form(credit)) << credit;
  const struct {
    const char* credit;
    std::string old;
    // The number after "after header" is the header line that a person's line follows, counted
    // from 0: the title is 1 and the first lone ; is 2. A line of the credit's form there is a
    // person's, and only in the credit's own place is it taken for another build's.
    std::string found;  // in what is described
  } rows[] = {
      {"this build's", include, "before: []\nblock"},
      {"another build's",
       replaced(include, credit, "; Someone Else  -  se@example.org"),
       "credit of another build\n"},
      {"another build's, with a ; in it",
       replaced(include, credit, "; A;B  -  ab@example.org ; c"),
       "credit of another build\n"},
      {"a person's line of that form elsewhere in the header",
       replaced(include, "; TI-92+ ROM Entry Points\r\n",
                "; TI-92+ ROM Entry Points\r\n; ROM 2.09  -  the maker\r\n"),
       "after header 1: [; ROM 2.09  -  the maker\r\n]\nbefore: []\n"},
      {"a person's line of that form right after the header's first lone ;",
       replaced(
           include, "; TI-92+ ROM Entry Points\r\n;\r\n",
           "; TI-92+ ROM Entry Points\r\n;\r\n; ROM 2.09  -  the maker\r\n"),
       "after header 2: [; ROM 2.09  -  the maker\r\n]\nbefore: []\n"},
      {"a person's line in the credit's place, the credit gone",
       replaced(include, credit + "\r\n", "; a note of mine\r\n"),
       "after header 5: [; a note of mine\r\n]\nbefore: []\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.credit);
    const std::string parts = described(row.old);
    EXPECT_NE(parts.find(row.found), std::string::npos) << parts;
    EXPECT_EQ(parts, described_line_by_line(row.old));
  }
}

TEST(OldFileReader, TextRightAfterTheToolsOwnLinesIsToldApart) {
  const std::string include = plain(kList);
  // These three are the tool's last lines before an empty line: of the header, of the first block
  // and of the last. Rows replace that empty line, or add to it, to move the text by one line.
  const std::string size_line = "JUMP_TABLE_SIZE\tequ\t100\t\t;64\r\n";
  const std::string alpha_end = "romfunc::ALPHA \tequ\t_ROM_CALL_1\r\n";
  const std::string gamma_end = "romfunc::GAMMA \tequ\t_ROM_CALL_3\r\n";
  const struct {
    const char* where;
    std::string old;
    // Each ends in a line end, so rows without " right after" prove that the mark is missing.
    // ALPHA's text stays with its block, while GAMMA's, being the last, shows up at the end of the
    // file with its mark.
    std::string described;
  } rows[] = {
      {"right after the size equate",
       replaced(include, size_line + "\r\n", size_line + "; mine\r\n"),
       "before: [; mine\r\n] right after\n"},
      {"after the header's empty line",
       replaced(include, size_line + "\r\n", size_line + "\r\n; mine\r\n"),
       "before: [; mine\r\n]\n"},
      {"right after the size equate, with a line added to the header",
       replaced(replaced(include, size_line + "\r\n", size_line + "; mine\r\n"),
                "; TI-92+ ROM Entry Points\r\n",
                "; TI-92+ ROM Entry Points\r\n; ROM 2.09\r\n"),
       "after header 1: [; ROM 2.09\r\n]\nbefore: [; mine\r\n] right after\n"},
      {"right after a block's equates",
       replaced(include, alpha_end + "\r\n", alpha_end + "A equ 1\r\n"),
       " after [A equ 1\r\n] right after\n"},
      {"after a block's empty line",
       replaced(include, alpha_end + "\r\n", alpha_end + "\r\nA equ 1\r\n"),
       " after [A equ 1\r\n]\n"},
      {"right after the last block's equates",
       replaced(include, gamma_end + "\r\n", gamma_end + "G equ 3\r\n"),
       "at end: [G equ 3\r\n] right after\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.where);
    const std::string parts = described(row.old);
    EXPECT_NE(parts.find(row.described), std::string::npos) << parts;
    EXPECT_EQ(parts, described_line_by_line(row.old));
  }
}

TEST(OldFileReader, AHeaderOfSomeoneElsesStopsTheReading) {
  // A comment line alone may stand before the tool's header. It is the equate after it that makes
  // the file foreign, even though a complete file of the tool's follows.
  const std::string theirs =
      "; my own include file\r\nFOO equ 1\r\n" + plain(kList);
  MemorySource source(theirs);
  NotesArena arena;
  OldFileParts parts;
  OldFileReader reader(source, parts, arena);
  // Returns without the block it was asked for: once the file is known to be foreign, `has_enough`
  // is true and the loop stops.
  reader.read_blocks(1);
  EXPECT_TRUE(reader.foreign());
  EXPECT_EQ(parts.block_count(), 0u);
}

}  // namespace
}  // namespace mkromcalls

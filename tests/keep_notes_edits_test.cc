// --keep-notes, end to end, on a romcalls.h edited as people and their
// editors edit it: read by what the assembler makes of it.

#include "end_to_end.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "assembler_view.h"
#include "end_to_end_config.h"
#include "runs/conversion.h"

namespace end_to_end {
namespace {

// Edits as people and their editors make them, on the sample's romcalls.h
// with the notes of one entry filled in, and a new list in which that
// entry has moved to another slot.

std::string replaced(std::string text, const std::string& from,
                     const std::string& to, bool every = true) {
  // The search goes on after the inserted text, so a `to` that contains `from` is not matched
  // again: "\n" made "\r\n" gives one CR per line, not an endless run. With `every` false the next
  // position is npos, which ends the loop after the first match. When `from` does not occur, the
  // text comes back unchanged and no error is raised.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = every ? text.find(from, at + to.size()) : std::string::npos) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// `text` with each line changed by `change` (lines without their CR LF).
std::string each_line(const std::string& text,
                      const std::function<std::string(std::string)>& change) {
  std::string out;
  for (std::size_t start = 0; start < text.size();) {
    // The text has to end in CR LF: the step of 2 below passes over the pair just found, and the
    // last one brings `start` to the text's size, which ends the loop.
    const std::size_t end = text.find("\r\n", start);
    out += change(text.substr(start, end - start)) + "\r\n";
    start = end + 2;
  }
  return out;
}

// These notes take the place of the block's empty ones, so Timer_Batt is the entry whose notes a
// run has to carry over.
const std::string kTimerNotes =
    "; Function : Timer_Batt (void)\r\n;\r\n"
    "; Use : reads the battery timer\r\n";
// Written exactly as the tool writes them, names padded to 20 characters before the tab, because
// the rows below find these lines by their exact text.
const std::string kTimerEquates =
    "doorsos::Timer_Batt \tequ\t_ROM_CALL_1\r\n"
    "tios::Timer_Batt    \tequ\t_ROM_CALL_1\r\n"
    "romfunc::Timer_Batt \tequ\t_ROM_CALL_1\r\n";

// The lines between the separators of the block whose doorsos:: equate is
// `equate`, or "" when there is none.
std::string notes_of_block(const std::string& include,
                           const std::string& equate) {
  const std::string separator =
      ";--------------------------------------------------------------\r\n";
  const std::size_t at = include.find(equate);
  // An equate this close to the start has no room for a separator above it; the test also keeps
  // `at - 1` from going below zero.
  if (at == std::string::npos || at < separator.size()) return "";
  // A block is separator, notes, separator, equates, so going backwards from the equate the first
  // separator closes the notes and the second opens them. Only a bare separator line matches.
  // Where a comment follows the dashes the search goes on to an earlier separator, and the result
  // then begins with lines from before the block.
  const std::size_t closing = include.rfind(separator, at - 1);
  const std::size_t opening = include.rfind(separator, closing - 1);
  if (closing == std::string::npos || opening == std::string::npos) return "";
  return include.substr(opening + separator.size(),
                        closing - opening - separator.size());
}

// One row of the test below: an edit of the old file, and what the run must then say and write.
// The defaults describe the usual outcome, in which one entry keeps its notes, nothing is put at
// the end and Timer_Batt is reported as moved.
struct EditCase {
  const char* behaviour;
  std::function<std::string(const std::string&)> edit;  // of the old file
  std::vector<std::string> must_stand;  // in the new file, besides the notes
  // Both counts go into the summary line that the run is expected to print, which has "1 entry"
  // but "2 entries".
  std::size_t kept_in_entries = 1;
  std::size_t kept_at_end = 0;
  // Of the new list, where the row needs another.
  std::function<std::string(const std::string&)> list_edit = nullptr;
  // What the run says of the entry whose notes it carried over.
  std::string change = "Moved: Timer_Batt from _ROM_CALL_1 to _ROM_CALL_FA.";
};

TEST_F(EndToEnd, KeepNotesReadsAnEditedFileAsItsAssemblerDoes) {
  using mkromcalls::testing_support::tool_definitions_in;
  // Only the notes are filled in here; the equates still say _ROM_CALL_1, the entry's place before
  // the move.
  const std::string old = replaced(
      expected_include("sample.h"),
      "; Function : Timer_Batt (  )\r\n;\r\n; Use : \r\n", kTimerNotes);
  const std::string sample_list = read_bytes(MKROMCALLS_SAMPLE_LIST);
  // The leading "\n" ties the match to the start of a line, so a longer name ending in Timer_Batt
  // is left alone. The call number is the list's value divided by 4, in hexadecimal: 4 gives
  // _ROM_CALL_1, and 1000 gives 250, which is _ROM_CALL_FA.
  const std::string moved =
      replaced(sample_list, "\nTimer_Batt = 4\r\n", "\nTimer_Batt = 1000\r\n");
  // Had the sample list no such line, `replaced` would have returned it unchanged and no row would
  // test a move.
  ASSERT_NE(moved, sample_list);
  const std::string new_equate = "doorsos::Timer_Batt \tequ\t_ROM_CALL_FA";
  const EditCase cases[] = {
      {"nothing", [](const std::string& file) { return file; }, {}},
      {"a comment after an equate",
       [](const std::string& file) {
         // The comment has to follow the equate to its new number, so the expected line joins
         // _ROM_CALL_FA with the old comment.
         return replaced(file, "doorsos::Timer_Batt \tequ\t_ROM_CALL_1\r\n",
                         "doorsos::Timer_Batt \tequ\t_ROM_CALL_1\t; used in "
                         "the clock demo\r\n");
       },
       {new_equate + "\t; used in the clock demo\r\n"}},
      {"EQU in capitals",
       [](const std::string& file) {
         return replaced(file, kTimerEquates,
                         replaced(kTimerEquates, "equ", "EQU"));
       },
       {}},
      {"one equate deleted",
       [](const std::string& file) {
         // The two equates that remain still give the old call number, so the run can report the
         // move as usual.
         return replaced(file, "tios::Timer_Batt    \tequ\t_ROM_CALL_1\r\n",
                         "");
       },
       {}},
      {"every equate deleted",
       [](const std::string& file) {
         // With all three gone, only the Function line in the notes names the entry. The notes are
         // still carried over, but the old number is unknown, hence the different change message.
         return replaced(file, kTimerEquates, "");
       },
       {},
       1,
       0,
       nullptr,
       "Timer_Batt is at _ROM_CALL_FA; its old block gave no call number."},
      {"equates indented, reordered, spaced out",
       [](const std::string& file) {
         // The order, the blanks and the case of equ all differ from the tool's. The new file has
         // the tool's own spacing again, and ";short" stays right behind the number though no
         // blank parts them.
         return replaced(file, kTimerEquates,
                         "  romfunc::Timer_Batt   equ   _ROM_CALL_1  \r\n"
                         "\tdoorsos::Timer_Batt equ _ROM_CALL_1\r\n"
                         "tios::Timer_Batt\tEqu\t_ROM_CALL_1;short\r\n");
       },
       {"tios::Timer_Batt    \tequ\t_ROM_CALL_FA;short\r\n"}},
      {"trailing white space trimmed everywhere, an entry gone",
       [](const std::string& file) {
         // Trimming turns the tool's empty "; Use : " into "; Use :". That must not count as a
         // person's notes: the summary still has to say 1 entry and 0 sets.
         return each_line(file, [](std::string line) {
           while (!line.empty() &&
                  (line.back() == ' ' || line.back() == '\t')) {
             line.pop_back();
           }
           return line;
         });
       },
       {},
       1,
       0,
       [](const std::string& list) {
         // The match starts at the line end before the entry, so one "\n" is put back to keep the
         // previous line whole. The entry had no notes, so nothing of it is expected at the end of
         // the file.
         return replaced(list, "\nRecvDel = 0\r\n", "\n");
       }},
      {"tabs expanded",
       [](const std::string& file) {
         return each_line(file, [](const std::string& line) {
           std::string expanded;
           for (const char byte : line) {
             if (byte != '\t') {
               expanded += byte;
               continue;
             }
             // A tab gives at least one blank and then fills up to the next multiple of 8: after
             // 20 characters it adds 4, after 24 it adds 8.
             do expanded += ' ';
             while (expanded.size() % 8 != 0);
           }
           return expanded;
         });
       },
       {}},
      {"a byte-order mark and an end-of-file byte",
       [](const std::string& file) { return "\xEF\xBB\xBF" + file + "\x1a"; },
       {}},
      {"LF line ends",
       [](const std::string& file) { return replaced(file, "\r\n", "\n"); },
       {}},
      {"CR line ends",
       [](const std::string& file) { return replaced(file, "\r\n", "\r"); },
       {}},
      {"lines added to the header, and a comment on its lines",
       [](const std::string& file) {
         return replaced(
             replaced(file, "; TI-92+ ROM Entry Points\r\n",
                      "; TI-92+ ROM Entry Points\r\n; from ROM 2.09\r\n",
                      false),
             "\t\t;12c\r\n", "\t\t;12c ; was 298\r\n");
       },
       {"; TI-92+ ROM Entry Points\r\n; from ROM 2.09\r\n;\r\n",
        "JUMP_TABLE_SIZE\tequ\t300\t\t;12c ; was 298\r\n\r\n;---"}},
      {"a stray definition between blocks",
       [](const std::string& file) {
         // Left as it is, this line would define tios::Timer_Batt a second time, with a stale
         // value. The new file must keep it as a comment, with ";" put in front.
         return replaced(file, kTimerEquates + "\r\n",
                         kTimerEquates + "\r\ntios::Timer_Batt equ 4\r\n");
       },
       {"\r\n;tios::Timer_Batt equ 4\r\n"}},
      {"a stray equate of another entry right under a block's equates",
       [](const std::string& file) {
         // This equate has the form of the block's own but names another entry. It must stay below
         // the block as a comment, and must not be taken for the tios:: equate of Timer_Batt.
         return replaced(
             file, kTimerEquates,
             kTimerEquates + "tios::Top_Div_Box equ _ROM_CALL_1 ; keep me\r\n");
       },
       {"romfunc::Timer_Batt \tequ\t_ROM_CALL_FA\r\n"
        ";tios::Top_Div_Box equ _ROM_CALL_1 ; keep me\r\n\r\n",
        "tios::Timer_Batt    \tequ\t_ROM_CALL_FA\r\n"}},
      {"a second equate of the first prefix, of another name, among them",
       [](const std::string& file) {
         // The substr drops the doorsos:: line from the usual equates, as the two lines above
         // replace it. Each comment must stay with its own name: "; mine" on the new Timer_Batt
         // equate, "; its own" on the line that is commented out.
         return replaced(file, kTimerEquates,
                         "doorsos::Timer_Batt \tequ\t_ROM_CALL_1 ; mine\r\n"
                         "doorsos::OTHER equ _ROM_CALL_7 ; its own\r\n" +
                             kTimerEquates.substr(kTimerEquates.find("tios")));
       },
       {"doorsos::Timer_Batt \tequ\t_ROM_CALL_FA ; mine\r\n",
        ";doorsos::OTHER equ _ROM_CALL_7 ; its own\r\n\r\n"}},
      {"a block copied",
       [&](const std::string& file) {
         // The copy runs from the separator above the notes to the blank line after the equates,
         // whose CR LF is the 2 added to `end`. Put in right behind the original, it gives the
         // entry two sets of notes: one goes into the new block, the other to the end of the file
         // behind ";|".
         const std::size_t at = file.find(kTimerNotes);
         const std::size_t start = file.rfind(";---", at);
         const std::size_t end =
             file.find(kTimerEquates, at) + kTimerEquates.size() + 2;
         std::string copied = file;
         return copied.insert(end, file.substr(start, end - start));
       },
       {";@ Timer_Batt (was _ROM_CALL_1)\r\n;|; Function : Timer_Batt "
        "(void)\r\n"},
       1,
       1},
      {"a comment on a separator line",
       [](const std::string& file) {
         // The match begins with the line end before the notes, so the comment lands on the
         // separator line above them.
         return replaced(
             file, "\r\n" + kTimerNotes.substr(0, kTimerNotes.find('\r')),
             " ; battery\r\n" + kTimerNotes.substr(0, kTimerNotes.find('\r')),
             false);
       },
       {"--- ; battery\r\n" + kTimerNotes}},
  };
  const std::string binary = environment_or("MKROMCALLS_BINARY", "");
  for (const EditCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    // A row's own list edit comes on top of the move, so Timer_Batt is at 1000 in every row.
    const std::string list = row.list_edit ? row.list_edit(moved) : moved;
    std::string plain;
    // A conversion without the old file gives the reference for the definitions: notes may add
    // text, but no definition.
    mkromcalls::convert_in_memory(list, plain);
    write_bytes(at("exec.inc"), list);
    write_bytes(at("romcalls.h"), row.edit(old));
    const ToolRun result = run({"--keep-notes"});
    const std::string entries =
        row.kept_in_entries == 1
            ? "1 entry"
            : std::to_string(row.kept_in_entries) + " entries";
    const std::string sets = row.kept_at_end == 1
                                 ? "1 set"
                                 : std::to_string(row.kept_at_end) + " sets";
    const std::string summary =
        said(kProcessing + "Kept the notes of " + entries + "; " + sets +
             " of notes of entries no longer in exec.inc at the end of "
             "romcalls.h.\r\n\r\n");
    // Only the start is compared, since the report of changes follows the summary.
    EXPECT_EQ(result.out.substr(0, summary.size()), summary);
    EXPECT_NE(result.out.find(said("\r\n" + row.change + "\r\n")),
              std::string::npos)
        << result.out;
    // Only a file without a single CR is converted for the searches. The output for the old file
    // with CR line ends must therefore have CR LF itself, or the separators would not be found in
    // it.
    const std::string written = read_bytes(at("romcalls.h"));
    // A file of LF lines stays so; what is looked for has CR LF lines.
    const std::string once = written.find('\r') == std::string::npos
                                 ? replaced(written, "\n", "\r\n")
                                 : written;
    // Read as the assembler reads it, the file defines what the plain run's
    // does, nothing stale beside it.
    EXPECT_EQ(tool_definitions_in(once), tool_definitions_in(plain));
    // A search, not a comparison: lines a person added, or a commented separator, can put more
    // text around the notes.
    EXPECT_NE(notes_of_block(once, new_equate).find(kTimerNotes),
              std::string::npos)
        << "the notes are not in their entry's new block";
    for (const std::string& text : row.must_stand) {
      EXPECT_NE(once.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(names(), kListAndInclude);
    // The run's own output is now the old file, and reading it back must give the same bytes. They
    // are compared with `written`, not `once`, so the line ends count too.
    run({"--keep-notes"});
    EXPECT_TRUE(read_bytes(at("romcalls.h")) == written)
        << "a second run changed the file";
  }
}

TEST_F(EndToEnd, AFileAPersonOnlyAddedToIsUpToDate) {
  // As a team's CI sees it: with the same list, --check exits 0 and
  // --keep-notes writes nothing, whatever a person added and wherever.
  const std::string sample = expected_include("sample.h");
  // Both halves matter: the file needs no writing, and none of the added lines is mistaken for a
  // change of entries.
  const std::string up_to_date =
      "romcalls.h is up to date with exec.inc.\r\n\r\n"
      "No entry is gone, moved or new.\r\n\r\n" +
      kSampleListRecords;
  const struct {
    const char* behaviour;
    std::string file;
  } rows[] = {
      {"a line of their own among the header's lines",
       replaced(sample, "; TI-92+ ROM Entry Points\r\n",
                "; TI-92+ ROM Entry Points\r\n; for ROM 2.09\r\n", false)},
      {"a comment after an equate, blanks before its ;",
       replaced(sample, "tios::Timer_Batt    \tequ\t_ROM_CALL_1\r\n",
                "tios::Timer_Batt    \tequ\t_ROM_CALL_1    ; the clock\r\n")},
      {"a comment after a separator line",
       replaced(sample, "\r\n; Function : Top_Div_Box",
                " ; boxes\r\n; Function : Top_Div_Box")},
      {"trailing blanks stripped, as an editor saves",
       each_line(sample,
                 [](std::string line) {
                   while (!line.empty() && line.back() == ' ') line.pop_back();
                   return line;
                 })},
      {"a line between a block's equates",
       replaced(sample, "doorsos::Timer_Batt \tequ\t_ROM_CALL_1\r\n",
                "doorsos::Timer_Batt \tequ\t_ROM_CALL_1\r\n; see below\r\n")},
      {"LF line ends", replaced(sample, "\r\n", "\n")},
  };
  write_bytes(at("exec.inc"), read_bytes(MKROMCALLS_SAMPLE_LIST));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.behaviour);
    write_bytes(at("romcalls.h"), row.file);
    // The check comes first, so that it sees the file just as the person left it.
    const ToolRun check = run({"--check"});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, said(up_to_date));
    const ToolRun keep = run({"--keep-notes"});
    EXPECT_EQ(keep.status, 0);
    EXPECT_NE(keep.out.find(said(kUpToDate)), std::string::npos) << keep.out;
    // The bytes must be the person's, LF line ends and stripped blanks included, and not the
    // tool's own form of them.
    EXPECT_EQ(read_bytes(at("romcalls.h")), row.file);
  }
}

TEST_F(EndToEnd, CheckSaysWhatWouldChangeWhereNoEntryIsGoneMovedOrNew) {
  const std::string sample = expected_include("sample.h");
  // The 3 steps over ";\r\n", to the "; " that begins the credit line. It is taken from the sample
  // so that the test need not spell it out.
  const std::size_t credit_start = sample.find(";\r\n; ") + 3;
  const std::string credit = sample.substr(
      credit_start, sample.find("\r\n", credit_start) - credit_start);
  const std::string lf_sample = replaced(sample, "\r\n", "\n");
  // Only the tios:: equate is changed, from C to D. The list is the same, so this is no move, only
  // a line of the tool's that no longer says what the tool would write.
  const std::string edited_call =
      replaced(sample, "tios::AddBoardPush    \tequ\t_ROM_CALL_C\r\n",
               "tios::AddBoardPush    \tequ\t_ROM_CALL_D\r\n");
  // These edits alter the tool's own lines, not notes, so --keep-notes undoes them and `kept` is
  // the sample again, with LF line ends where the whole file had them. A single LF among CR LF
  // lines is reported as a change of its own.
  const struct {
    const char* behaviour;
    std::string file;
    std::string line;
    std::string kept;  // what --keep-notes then writes
  } rows[] = {
      {"a call number changed by hand on one equate",
       replaced(sample, "tios::AddBoardPush    \tequ\t_ROM_CALL_C\r\n",
                "tios::AddBoardPush    \tequ\t_ROM_CALL_D\r\n"),
       "romcalls.h would change all the same: the tool's lines of 1 entry, "
       "AddBoardPush.\r\n",
       sample},
      // A file of LF lines is written with LF: its line ends are no change.
      {"the same in a file of LF lines", replaced(edited_call, "\r\n", "\n"),
       "romcalls.h would change all the same: the tool's lines of 1 entry, "
       "AddBoardPush.\r\n",
       lf_sample},
      {"one line ending in LF alone among CR LF lines",
       replaced(edited_call, "; Function : Timer_Batt (  )\r\n",
                "; Function : Timer_Batt (  )\n", false),
       "romcalls.h would change all the same: the tool's lines of 1 entry, "
       "AddBoardPush; the line ends, made CR LF.\r\n",
       sample},
      {"the credit of another build",
       replaced(sample, credit, "; Someone Else  -  se@example.org"),
       "romcalls.h would change all the same: the credit line, which "
       "another build wrote.\r\n",
       sample},
      {"the size line spaced out",
       replaced(sample, "JUMP_TABLE_SIZE\tequ\t300", "JUMP_TABLE_SIZE equ 300"),
       "romcalls.h would change all the same: the size line.\r\n", sample},
  };
  write_bytes(at("exec.inc"), read_bytes(MKROMCALLS_SAMPLE_LIST));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.behaviour);
    write_bytes(at("romcalls.h"), row.file);
    const ToolRun check = run({"--check"});
    // Status 1 means that the file would change, even though no entry is gone, moved or new.
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out,
              said("romcalls.h is not up to date with exec.inc: mkromcalls "
                   "--keep-notes would change it.\r\n\r\n"
                   "No entry is gone, moved or new.\r\n" +
                   row.line + "\r\n" + kSampleListRecords));
    const ToolRun keep = run({"--keep-notes"});
    EXPECT_EQ(keep.status, 0);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files whole.
    EXPECT_TRUE(read_bytes(at("romcalls.h")) == row.kept);
  }
}

}  // namespace
}  // namespace end_to_end

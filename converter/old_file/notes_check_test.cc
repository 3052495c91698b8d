/*
 * Runs look_for_notes over include files built in memory and checks which NotesFound each one
 * gives. The table test starts from the plain file of kList and alters it row by row, with answers
 * that depend on whether a person's words were added or only white space. look_at sends the same
 * bytes through both overloads, so each row also checks that they agree. The remaining tests cover
 * a file of many batches and a read that fails partway.
 */
#include "old_file/notes_check.h"

#include <gtest/gtest.h>

#include <string>

#include "byte_sources.h"
#include "old_files.h"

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

NotesFound look_at(const std::string& bytes) {
  MemorySource source(bytes);
  // The result of the stream overload is the one returned; a disagreement is reported by
  // EXPECT_EQ, since ASSERT_EQ cannot be used in a function that returns a value.
  const NotesFound found = look_for_notes(source);
  // Read at offsets, where a file as the tool writes it is told from the
  // rest first, the answer is the same.
  EXPECT_EQ(look_for_notes(MemoryAtOffsets(bytes)), found);
  return found;
}

TEST(NotesCheck, FindsWhatAPersonWroteAndNothingElse) {
  const std::string include = plain(kList);
  const std::string alpha_equate = "doorsos::ALPHA \tequ\t_ROM_CALL_1";
  // The end of ALPHA's block, the first, with its empty line.
  const std::string alpha_end = "romfunc::ALPHA \tequ\t_ROM_CALL_1\r\n\r\n";
  // The kNothing rows matter as much as the others: they pin down changes that must not count as a
  // person's work, such as blank lines, other line ends or a different credit line.
  const struct {
    const char* behaviour;
    std::string bytes;
    NotesFound found;
  } cases[] = {
      {"the tool's file as it wrote it", include, NotesFound::kNothing},
      {"the header alone", plain("JUMP_TABLE_SIZE = 1\n"),
       NotesFound::kNothing},
      {"LF line ends, trailing white space gone", lf_only(include),
       NotesFound::kNothing},
      {"notes that differ from the template in white space only",
       with_notes(include, "BETA",
                  "; Function : BETA (  )\r\n;\r\n; Use :\r\n;\r\n"
                  ";Input>\r\n;Out>\r\n"),
       NotesFound::kNothing},
      {"an empty line added between blocks",
       replaced(include, alpha_end, alpha_end + "\r\n"), NotesFound::kNothing},
      {"another build's credit",
       replaced(include, "; The mkromcalls authors  -  mkromcalls@example.org",
                "; Someone Else  -  someone@example.net"),
       NotesFound::kNothing},
      {"notes in the last block", with_notes(include, "GAMMA", kBetaNotes),
       NotesFound::kSome},
      {"notes in the first block", with_notes(include, "ALPHA", kBetaNotes),
       NotesFound::kSome},
      {"a comment on an equate",
       replaced(include, alpha_equate, alpha_equate + " ; mine"),
       NotesFound::kSome},
      {"a comment on a separator line",
       replaced(include, kSeparator + fresh("BETA"),
                ";-------------------------------------------------------------"
                "- ; mine\r\n" +
                    fresh("BETA")),
       NotesFound::kSome},
      {"a comment line of their own before the header",
       "; my project's ROM calls\r\n" + include, NotesFound::kSome},
      {"an empty line before the header", "\r\n" + include,
       NotesFound::kNothing},
      {"a line of their own in the header",
       replaced(include, "; TI-92+ ROM Entry Points\r\n",
                "; TI-92+ ROM Entry Points\r\n; ROM 2.09\r\n"),
       NotesFound::kSome},
      {"a line of their own between blocks",
       replaced(include, alpha_end, alpha_end + "MY equ 1\r\n"),
       NotesFound::kSome},
      {"a line of their own at the end", include + "; the end\r\n",
       NotesFound::kSome},
      {"a kept section", include + kKeptHeading + ";@ OLD\r\n;|; gone\r\n",
       NotesFound::kSome},
      {"someone else's file", "; my own header\r\nX equ 1\r\n",
       NotesFound::kNotTheTools},
  };
  for (const auto& row : cases) {
    // Names the row in failures, including those raised inside look_at, whose line number is the
    // same for every row.
    SCOPED_TRACE(row.behaviour);
    EXPECT_EQ(look_at(row.bytes), row.found);
  }
}

// look_for_notes asks for 1 block, then 257, 513 and so on, letting earlier ones go. Block 20000
// comes only in the pass that asks for 20225, long after the first records were dropped.
TEST(NotesCheck, LooksAtEveryBlockOfALargeFile) {
  std::string list = "JUMP_TABLE_SIZE = 100000\n";
  for (int entry = 0; entry < 20000; ++entry) {
    // Values step by 4, so the last is 19999 * 4 = 79996, below the table size of 100000.
    list += "ENTRY_" + std::to_string(entry) + " = " +
            std::to_string(entry * 4) + "\n";
  }
  const std::string include = plain(list);
  EXPECT_EQ(look_at(include), NotesFound::kNothing);
  // A note in the last block is found: every block was looked at.
  EXPECT_EQ(look_at(with_notes(include, "ENTRY_19999", kBetaNotes)),
            NotesFound::kSome);
}

TEST(NotesCheck, AFailedReadIsNoAnswer) {
  const std::string include = plain(kList);
  // The view points into `include`, which must outlive the source. The cut may fall inside a line,
  // yet kReadFailed has to win over whatever the fragment resembles.
  testing_support::FailingSource source(
      std::string_view(include).substr(0, include.size() / 2));
  EXPECT_EQ(look_for_notes(source), NotesFound::kReadFailed);
}

}  // namespace
}  // namespace mkromcalls

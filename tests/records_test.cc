// Every record of exec.inc accounted for, end to end: --check, --keep-notes
// and --stats tell the records that give no entry, or not the one they look
// like, with their lines and why, and the names given twice, while the
// plain run writes and says exactly what it always did; and the check fails
// a romcalls.h that would not assemble.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "end_to_end.h"
#include "files/byte_streams.h"
#include "format/include_writer.h"

namespace end_to_end {
namespace {

using Entries = std::vector<std::pair<std::string, std::uint32_t>>;

// The include file of a table of `size` slots with `entries`, made by the
// writer alone: what the plain run has always written for them.
std::string include_of(std::int32_t size, const Entries& entries) {
  mkromcalls::StringSink sink;
  const auto out = std::make_unique<mkromcalls::BlockWriter>(sink);
  mkromcalls::write_header(*out, size);
  for (const auto& [name, call_number] : entries) {
    mkromcalls::write_entry(*out, mkromcalls::EntryName(name), call_number);
  }
  out->flush();
  return std::move(sink.bytes);
}

const std::string kUpToDateNothingChanged =
    "romcalls.h is up to date with exec.inc.\r\n\r\n"
    "No entry is gone, moved or new.\r\n\r\n";

TEST_F(EndToEnd, RecordsThatGiveNoEntryAreToldAndThePlainRunIsAsEver) {
  // Each row: the record on line 3 of a list whose table has 10 slots and
  // whose line 2 is ALPHA = 4; the entries the plain run writes after
  // ALPHA; and what the runs that report say of the record.
  const std::string kLine = "exec.inc, line 3: ";
  const struct {
    const char* behaviour;
    std::string record;
    Entries entries;
    std::string told;
  } rows[] = {
      {"a name with = in it",
       "D=8\n",
       {},
       kLine + "D=8 gives no entry: its name holds an =, which needs "
               "blanks around it.\r\n"},
      {"the rest of its line is its own",
       "D= 8\n",
       {},
       kLine + "D= 8 gives no entry: its name holds an =, which needs "
               "blanks around it.\r\n"},
      {"a number in another base",
       "H = 0x18\n",
       {{"H", 0}},
       kLine + "H = 0x18 reads as H = 0, at _ROM_CALL_0: the list's numbers "
               "are decimal.\r\n"},
      {"an offset past the jump table",
       "X = 44\n",
       {},
       kLine + "X = 44 gives no entry: its offset is past the jump table, "
               "whose last offset is 40.\r\n"},
      {"a negative offset",
       "Y = -4\n",
       {},
       kLine + "Y = -4 gives no entry: its offset is negative.\r\n"},
      {"a name without a value",
       "GAMMA\n",
       {},
       kLine + "GAMMA gives no entry: a name without a value.\r\n"},
      {"a value that is no number",
       "Q = abc\n",
       {},
       kLine + "Q = abc gives no entry: its value is no decimal number.\r\n"},
      {"a number past 32 bits",
       "W = 4294967300\n",
       {{"W", 1}},
       kLine + "W = 4294967300 reads as W = 4, at _ROM_CALL_1: the number is "
               "past 32 bits.\r\n"},
      {"letters after the digits",
       "R = 12ab\n",
       {{"R", 3}},
       kLine + "R = 12ab reads as R = 12, at _ROM_CALL_3: a number ends at "
               "the first byte that is no digit.\r\n"},
      {"a name that begins with a NUL",
       std::string("\0N = 4\n", 7),
       {},
       kLine + "a record whose name begins with a NUL byte gives no "
               "entry.\r\n"},
      // Quiet, as the maker's lists have them.
      {"a comment line and a blank one", "; the jump table, 2.09\n\n", {}, ""},
      {"a record over three lines", "ABC\n=\n12\n", {{"ABC", 3}}, ""},
      {"a plain record", "ABC = 12\n", {{"ABC", 3}}, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.behaviour);
    const std::string list = "JUMP_TABLE_SIZE = 10\nALPHA = 4\n" + row.record;
    Entries entries = {{"ALPHA", 1}};
    entries.insert(entries.end(), row.entries.begin(), row.entries.end());
    fs::remove(at("romcalls.h"));
    write_bytes(at("exec.inc"), list);
    const ToolRun plain = run();
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, kProcessing);
    const std::string written = read_bytes(at("romcalls.h"));
    EXPECT_EQ(written, include_of(10, entries));
    const std::string told = row.told.empty() ? "" : row.told + "\r\n";

    const ToolRun check = run({"--check"});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, said(kUpToDateNothingChanged + told));
    const ToolRun keep = run({"--keep-notes"});
    EXPECT_EQ(keep.status, 0);
    EXPECT_EQ(keep.out, said(kProcessing + kKeptNone + kUpToDate +
                             kNothingChanged + told));
    const ToolRun stats = run({"--stats"});
    EXPECT_EQ(stats.status, 0);
    EXPECT_NE(stats.out.find(said("\r\n\r\n" + told)), std::string::npos)
        << stats.out;
    EXPECT_EQ(read_bytes(at("romcalls.h")), written);
  }
}

TEST_F(EndToEnd, TheFirstTenRecordsAreToldAndTheRestCounted) {
  std::string list = "JUMP_TABLE_SIZE = 10\n";
  for (int record = 0; record < 12; ++record) {
    list += "X" + std::to_string(record) + " = " +
            std::to_string(100 + 4 * record) + "\n";
  }
  write_bytes(at("exec.inc"), list);
  ASSERT_EQ(run().out, kProcessing);
  const ToolRun check = run({"--check"});
  EXPECT_EQ(check.status, 0);
  const std::string out = check.out;
  EXPECT_NE(out.find(said("exec.inc, line 11: X9 = 136 gives no entry: its "
                          "offset is past the jump table, whose last offset "
                          "is 40.\r\nAnd 2 more records of exec.inc give no "
                          "entry, or not the one they look like.\r\n\r\n")),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("X10 ="), std::string::npos) << out;
}

TEST_F(EndToEnd, ANameGivenTwiceFailsTheCheckAndIsNamed) {
  write_bytes(at("exec.inc"),
              "JUMP_TABLE_SIZE = 10\nF = 16\nALPHA = 4\nF = 20\nF = 24\n");
  ASSERT_EQ(run().out, kProcessing);
  const std::string written = read_bytes(at("romcalls.h"));
  EXPECT_EQ(written,
            include_of(10, {{"F", 4}, {"ALPHA", 1}, {"F", 5}, {"F", 6}}));
  const std::string twice =
      "F is given 3 times in exec.inc, at _ROM_CALL_4, _ROM_CALL_5 and "
      "_ROM_CALL_6: romcalls.h then defines doorsos::F 3 times, which an "
      "assembler refuses.\r\n\r\n";
  // Up to date, and failing all the same: the file does not assemble.
  const ToolRun check = run({"--check"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, said(kCheckUpToDateButBroken +
                            "No entry is gone, moved or new.\r\n\r\n" + twice));
  const ToolRun keep = run({"--keep-notes"});
  EXPECT_EQ(keep.status, 0);
  EXPECT_EQ(keep.out, said(kProcessing + kKeptNone + kUpToDate +
                           kNothingChanged + twice));
  EXPECT_EQ(read_bytes(at("romcalls.h")), written);
}

TEST_F(EndToEnd, AFileThatUsesAGoneEntryFailsTheCheckUntilTheLineChanges) {
  // The fixture's file holds MY_CLEAR equ doorsos::BETA, and the new list
  // has no BETA: romcalls.h does not assemble, which a CI job's check must
  // not pass, up to date or not.
  write_bytes(at("exec.inc"), keep_notes_list());
  write_bytes(at("romcalls.h"), expected_include("keep_notes_old.h"));
  const ToolRun before = run({"--check"});
  EXPECT_EQ(before.status, 1);
  const ToolRun keep = run({"--keep-notes"});
  EXPECT_EQ(keep.status, 0);
  EXPECT_NE(keep.out.find(said(kBetaUsed)), std::string::npos) << keep.out;
  const ToolRun after = run({"--check"});
  EXPECT_EQ(after.status, 1);
  EXPECT_EQ(after.out,
            said(kCheckUpToDateButBroken + kNothingChangedBetaWouldBeUsed));
  // The line changed, the file assembles and the check passes.
  std::string kept = read_bytes(at("romcalls.h"));
  const std::string use = "MY_CLEAR\tequ\tdoorsos::BETA";
  kept.replace(kept.find(use), use.size(), "MY_CLEAR\tequ\tdoorsos::GAMMA");
  write_bytes(at("romcalls.h"), kept);
  const ToolRun passed = run({"--check"});
  EXPECT_EQ(passed.status, 0);
  EXPECT_EQ(passed.out, kCheckUpToDate + kNothingChanged);
}

}  // namespace
}  // namespace end_to_end

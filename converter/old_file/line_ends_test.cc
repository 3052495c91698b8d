/*
 * Both halves of keeping a file's line ends are tested: detecting LF alone, and dropping CRs on
 * the way out. A single CR anywhere, or a failed read, must give CR LF, so detection runs on bytes
 * in memory and again on a source read in small pieces.
 */
#include "old_file/line_ends.h"

#include <gtest/gtest.h>

#include <string>

#include "byte_sources.h"

namespace mkromcalls {
namespace {

TEST(LineEnds, OnlyAFileOfLfAloneIsWrittenWithLf) {
  const struct {
    const char* behaviour;
    std::string bytes;
    LineEnds ends;
  } rows[] = {
      {"LF alone", "a\nb\n", LineEnds::kLf},
      {"LF alone, the last line without one", "a\nb", LineEnds::kLf},
      {"CR LF", "a\r\nb\r\n", LineEnds::kCrLf},
      {"one CR LF among LFs", "a\nb\r\nc\n", LineEnds::kCrLf},
      {"a lone CR", "a\nb\rc\n", LineEnds::kCrLf},
      {"no line end", "a", LineEnds::kCrLf},
      {"empty", "", LineEnds::kCrLf},
      {"a CR far past the first block",
       std::string(200000, 'x') + "\n" + std::string(100000, 'y') + "\r\n",
       LineEnds::kCrLf},
      {"LF alone past the first block", std::string(200000, '\n'),
       LineEnds::kLf},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.behaviour);
    EXPECT_EQ(line_ends_of(row.bytes), row.ends);
    // Read in small pieces, the same.
    testing_support::ChunkedSource source(row.bytes, 7);
    EXPECT_EQ(line_ends_of(source), row.ends);
  }
}

TEST(LineEnds, AFailedReadIsNoFileOfLf) {
  testing_support::FailingSource source("a\nb\n");
  // CR LF is the answer on failure even if an LF was seen before it.
  EXPECT_EQ(line_ends_of(source), LineEnds::kCrLf);
}

TEST(LineEnds, TheSinkDropsEveryCarriageReturn) {
  StringSink target;
  LfSink sink(target);
  EXPECT_TRUE(sink.write("a\r\nb\r", 5));
  // This CR LF is split across two writes: "a\nb" and then "\n\n" reach the target.
  EXPECT_TRUE(sink.write("\n\r\n", 3));
  EXPECT_TRUE(sink.write("", 0));
  const std::string large = std::string(100000, 'z') + "\r\n";
  // At 100002 bytes this outgrows the buffer made for the 5-byte write, so a larger one is needed.
  EXPECT_TRUE(sink.write(large.data(), large.size()));
  EXPECT_TRUE(sink.finish());
  EXPECT_EQ(target.bytes, "a\nb\n\n" + std::string(100000, 'z') + "\n");
  EXPECT_EQ(without_carriage_returns("x\r\ny\r\n"), "x\ny\n");
}

}  // namespace
}  // namespace mkromcalls

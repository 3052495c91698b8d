/*
 * Checks what one `read_entry` call makes of its input by four things: the count, the name, the
 * value and the characters left in the reader. A table of cases drives two parameterised tests,
 * one over a source in memory and one over the same input cut into small pieces. `read_entry`
 * updates the result it is given, so the tests seed that result or reuse it to see what a scan
 * leaves alone. The remaining tests follow whole sequences of scans, then the `TextReader` itself:
 * failed reads, a clean end and the removal of CRs.
 */
#include "format/scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "byte_sources.h"
#include "test_names.h"

namespace mkromcalls {
namespace {

using namespace std::string_literals;

using testing_support::ChunkedSource;
using testing_support::FailingSource;

// What the caller passes in, so that "kept" can be told from "replaced".
scan_result passed_in() {
  scan_result current;
  // The `s` suffix makes this a `std::string` of three characters; a loop over the bare literal
  // would append its terminating NUL as well.
  for (char c : "OLD"s) current.name.append(c);
  current.value = 77;
  return current;
}

// Everything the reader still holds, the given-back character first.
std::string rest_of(TextReader& reader) {
  std::string rest;
  // `c` stays an `int` until it has been compared with `kEnd`; only then is it narrowed to a
  // character.
  for (int c = reader.get(); c != TextReader::kEnd; c = reader.get()) {
    rest += static_cast<char>(c);
  }
  return rest;
}

// One row: an input and what a single scan must make of it. Where the scan stores no name or
// number, the row expects the seeded "OLD" or 77. `input` and `rest` are `std::string` so that a
// row can hold NUL bytes, which needs the `s` suffix on its literals.
struct ScanCase {
  const char* behaviour;
  std::string input;
  int count;
  std::string name;
  std::int32_t value;
  std::string rest;  // where the next scan begins, as the reader gives it
};

// Parentheses matter here: braces would give a string of two characters. Both constants must stand
// above the table, since it copies them when it is initialised.
const std::string kTwentyNines(20, '9');
const std::string kName255(255, 'N');

// clang-format off
const std::vector<ScanCase> kScanCases = {
    {"record then line end", "ABC = 1232\nXYZ = 4", 2, "ABC", 1232, "\nXYZ = 4"},
    {"number at end of file", "ABC = 12", 2, "ABC", 12, ""},
    {"empty input", "", -1, "OLD", 77, ""},
    {"only white space", " \t\n\r\v\f \n", -1, "OLD", 77, ""},
    {"line ends around equals", "ABC\n=\n12\n", 2, "ABC", 12, "\n"},
    {"equals inside the token", "ABC=12\nXYZ = 4", 1, "ABC=12", 77, "XYZ = 4"},
    {"hex prefix stops number", "ABC = 0x4C0", 2, "ABC", 0, "x4C0"},
    {"minus sign", "ABC = -4;", 2, "ABC", -4, ";"},
    {"plus sign", "ABC = +8;", 2, "ABC", 8, ";"},
    {"letter instead of number", "ABC = X1", 1, "ABC", 77, "X1"},
    {"sign without digit is consumed", "ABC = - 5", 1, "ABC", 77, " 5"},
    {"sign at end of file", "ABC = -", 1, "ABC", 77, ""},
    {"wraps to -1", "ABC = 4294967295;", 2, "ABC", -1, ";"},
    {"wraps to minimum", "ABC = 2147483648;", 2, "ABC", -2147483647 - 1, ";"},
    {"negative wraps to maximum", "ABC = -2147483649;", 2, "ABC", 2147483647, ";"},
    {"largest 64-bit value", "A = 18446744073709551615;", 2, "A", -1, ";"},
    {"accumulator wraps modulo 2^64", "A = 18446744073709551619;", 2, "A", 3, ";"},
    {"twenty nines stop early", "ABC = " + kTwentyNines + ";", 2, "ABC", -1, ";"},
    {"digit after the stop stays", "ABC = " + kTwentyNines + "9;", 2, "ABC", -1, "9;"},
    {"negative early stop is 0", "ABC = -" + kTwentyNines + ";", 2, "ABC", 0, ";"},
    // 1844674407370955162 is the first accumulator past the stop: the digit
    // after it is taken and the value saturates; a digit after that is not.
    {"first accumulator past the stop", "A = 18446744073709551620;", 2, "A", -1, ";"},
    {"negative, first past the stop", "A = -18446744073709551620;", 2, "A", 0, ";"},
    {"digit after the first stop stays", "A = 184467440737095516201;", 2, "A", -1, "1;"},
    {"end right after equals", "ABC =", 1, "ABC", 77, ""},
    {"comment words are names", "; Jump table\nABC = 4", 1, ";", 77, "Jump table\nABC = 4"},
    {"leading NUL gives empty name", "\0ABC = 5;"s, 2, "", 5, ";"},
    {"NUL ends a name", "ABC\0 = 5"s, 1, "ABC", 77, "\0 = 5"s},
    {"NUL ends a number", "ABC = 5\0"s, 2, "ABC", 5, "\0"s},
    {"lone CR vanishes", "ABC = 1\r2;", 2, "ABC", 12, ";"},
    {"CR inside a name", "AB\rC = 1", 2, "ABC", 1, ""},
    {"vertical tab and form feed", "\vABC\f=\t7", 2, "ABC", 7, ""},
    {"high bytes and DEL are name bytes", "\x80\xff\x7f = 1", 2, "\x80\xff\x7f", 1, ""},
    {"byte 26 ends the input", "ABC = 12\x1aXYZ = 4", 2, "ABC", 12, ""},
    {"byte 26 cuts a name", "AB\x1a" "C = 1", 1, "AB", 77, ""},
    {"byte 26 before the number", "ABC = \x1a" "5", 1, "ABC", 77, ""},
    {"name of 255 bytes", kName255 + " = 3", 2, kName255, 3, ""},
    {"longer token cut, rest consumed", kName255 + "XYZ = 3", 2, kName255, 3, ""},
    {"32767 characters taken",
     "A = " + std::string(32766, '0') + "7;", 2, "A", 7, ";"},
    {"32768th digit given back",
     "A = " + std::string(32767, '0') + "5", 2, "A", 0, "5"},
    {"sign counts toward the length",
     "A = -" + std::string(32765, '0') + "3" + "4", 2, "A", -3, "4"},
};
// clang-format on

class ScanTest : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanTest, OneScan) {
  const ScanCase& row = GetParam();
  MemorySource source(row.input);
  TextReader reader(source);
  scan_result result = passed_in();
  // For "ABC = 0x4C0" this gives 2, "ABC" and 0, and the rest "x4C0" proves that the character
  // which ended the number was given back.
  read_entry(reader, result);
  EXPECT_EQ(result.count, row.count);
  EXPECT_EQ(result.name.view(), row.name);
  EXPECT_EQ(result.value, row.value);
  EXPECT_EQ(rest_of(reader), row.rest);
}

TEST_P(ScanTest, SameResultWhateverTheBlockBoundaries) {
  const ScanCase& row = GetParam();
  for (std::size_t chunk : {1, 2, 3, 7}) {
    // Source, reader and result are new for each size, because `rest_of` has drained the last
    // reader and "OLD" and 77 must be in place again. In pieces of 3, "ABC = 1232" splits its
    // number into "123" and "2".
    ChunkedSource source(row.input, chunk);
    TextReader reader(source);
    scan_result result = passed_in();
    read_entry(reader, result);
    EXPECT_EQ(result.count, row.count) << "chunk " << chunk;
    EXPECT_EQ(result.name.view(), row.name) << "chunk " << chunk;
    EXPECT_EQ(result.value, row.value) << "chunk " << chunk;
    EXPECT_EQ(rest_of(reader), row.rest) << "chunk " << chunk;
  }
}

// GoogleTest wants parameterised test names to be unique, so no two rows may share a behaviour
// text.
INSTANTIATE_TEST_SUITE_P(Rules, ScanTest, testing::ValuesIn(kScanCases),
                         [](const testing::TestParamInfo<ScanCase>& info) {
                           return testing_support::test_name_for(
                               info.param.behaviour);
                         });

// Scans to the end; one line per scan: count, name, value.
std::string scan_all(std::string_view input) {
  MemorySource source(input);
  TextReader reader(source);
  std::string trace;
  // One result serves all the scans, so a line of the trace also shows what was carried over from
  // the scan before.
  scan_result scan;
  // The test comes last so that the scan that meets the end is traced too; even empty input gives
  // one line.
  do {
    read_entry(reader, scan);
    trace += std::to_string(scan.count) + " " + std::string(scan.name.view()) +
             " " + std::to_string(scan.value) + "\n";
  } while (scan.count != -1);
  return trace;
}

TEST(Scanner, CrLfListScansLikeLfList) {
  const std::string lf = "; list\nJUMP_TABLE_SIZE = 10\nA = 4\nB\n=\n8\n";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? "\r\n"s : std::string(1, c);
  EXPECT_EQ(scan_all(crlf), scan_all(lf));
  // The comparison above would also hold if both forms were scanned wrongly in the same way, so
  // the trace itself is pinned. "; list" yields two scans with a name only, whose value is still
  // the initial 0.
  EXPECT_EQ(scan_all(lf),
            "1 ; 0\n"
            "1 list 0\n"
            "2 JUMP_TABLE_SIZE 10\n"
            "2 A 4\n"
            "2 B 8\n"
            "-1 B 8\n");
}

// The first scan stops at the NUL and leaves it. The second takes it as its token, which reads as
// an empty name, and goes on to "= 5"; hence the two blanks in "2  5".
TEST(Scanner, NulTokenBeginsTheNextScan) {
  EXPECT_EQ(scan_all("ABC\0 = 5"s), "1 ABC 0\n2  5\n-1  5\n");
}

TEST(Scanner, EndOfInputIsFinal) {
  // The literal is split after `\x1a` because B is a hexadecimal digit and would be taken into the
  // escape.
  MemorySource source(
      "A = 1\x1a"
      "B = 2");
  TextReader reader(source);
  scan_result scan;
  read_entry(reader, scan);
  ASSERT_EQ(scan.count, 2);
  // Repeated scans must neither reach "B = 2" behind byte 26 nor disturb the name and value
  // already stored.
  for (int i = 0; i < 3; ++i) {
    read_entry(reader, scan);
    EXPECT_EQ(scan.count, -1);
    EXPECT_EQ(scan.name.view(), "A");
    EXPECT_EQ(scan.value, 1);
  }
}

TEST(TextReader, FailedReadEndsTheInputForGood) {
  FailingSource source("A = 12");
  TextReader reader(source);
  EXPECT_EQ(rest_of(reader), "A = 12");
  EXPECT_TRUE(reader.read_failed());
  EXPECT_EQ(reader.get(), TextReader::kEnd);
  EXPECT_EQ(source.reads, 2);  // not asked again after the failure
}

// `get` returns `kEnd` after a failure and after a clean end alike; only `read_failed` tells them
// apart.
TEST(TextReader, CleanEndIsNoFailure) {
  MemorySource source("A = 12");
  TextReader reader(source);
  EXPECT_EQ(rest_of(reader), "A = 12");
  EXPECT_FALSE(reader.read_failed());
}

TEST(TextReader, ScanCutByFailedReadEndsAsAtEndOfFile) {
  FailingSource source("ABC = ");
  TextReader reader(source);
  scan_result scan = passed_in();
  read_entry(reader, scan);
  // The same outcome as the row "end right after equals": the count does not reveal the failure,
  // so a caller has to ask the reader.
  EXPECT_EQ(scan.count, 1);
  EXPECT_EQ(scan.name.view(), "ABC");
  EXPECT_EQ(scan.value, 77);
  EXPECT_TRUE(reader.read_failed());
}

TEST(TextReader, CrAcrossManyBlocksIsRemoved) {
  // More than one block, with a CR LF straddling every block boundary.
  std::string input;
  // Each round pads to one byte short of a block boundary, so the CR is the last byte of one block
  // and the LF the first of the next. With blocks of B bytes the size grows to B + 1, 2B + 1 and
  // 3B + 1, which ends the loop.
  while (input.size() < 3 * kReadBlockSize) {
    input +=
        std::string(kReadBlockSize - 1 - input.size() % kReadBlockSize, 'x');
    input += "\r\n";
  }
  MemorySource source(input);
  TextReader reader(source);
  const std::string rest = rest_of(reader);
  EXPECT_EQ(rest.find('\r'), std::string::npos);
  // Three rounds put in three CRs, and nothing else may be missing.
  EXPECT_EQ(rest.size() + 3, input.size());
}

}  // namespace
}  // namespace mkromcalls

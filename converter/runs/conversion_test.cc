#include "runs/conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "byte_sources.h"
#include "files/write_behind.h"
#include "test_names.h"

// ThreadSanitizer's runtime defines every form of new itself, for good.
#if defined(__SANITIZE_THREAD__)
#define MKROMCALLS_NEW_REPLACED 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MKROMCALLS_NEW_REPLACED 0
#endif
#endif
#ifndef MKROMCALLS_NEW_REPLACED
#define MKROMCALLS_NEW_REPLACED 1
#endif

namespace {

// While set, the nothrow form of new refuses blocks of this size or more,
// as it would in a process short of memory. Every other allocation goes
// through the ordinary new, so that sanitizers see matching pairs.
std::size_t refuse_allocations_from = SIZE_MAX;

}  // namespace

#if MKROMCALLS_NEW_REPLACED
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (size >= refuse_allocations_from) return nullptr;
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
#endif

namespace mkromcalls {
namespace {

using namespace std::string_literals;

struct Conversion {
  KeySearch::Outcome outcome;
  std::string output;
};

Conversion convert(std::string_view list) {
  Conversion result;
  result.outcome = convert_in_memory(list, result.output).outcome;
  return result;
}

using Entries = std::vector<std::pair<std::string, std::uint32_t>>;

std::string include_file(std::int32_t size, const Entries& entries) {
  StringSink sink;
  BlockWriter out(sink);
  write_header(out, size);
  for (const auto& [name, call_number] : entries) {
    write_entry(out, EntryName(name), call_number);
  }
  out.flush();
  return sink.bytes;
}

struct SelectionCase {
  const char* behaviour;
  std::string list;
  std::int32_t size;
  Entries entries;
};

// clang-format off
const std::vector<SelectionCase> kSelectionCases = {
    {"records before the key are never written",
     "A = 4\nB = 8\nJUMP_TABLE_SIZE = 100\nC = 12\n", 100, {{"C", 3}}},
    {"list ending right after the key gives the header alone",
     "JUMP_TABLE_SIZE = 100\n", 100, {}},
    {"last record is written once", "JUMP_TABLE_SIZE = 100\nA = 4", 100,
     {{"A", 1}}},
    {"offsets up to and including the limit",
     "JUMP_TABLE_SIZE = 100\nA = 0\nB = 6\nC = 396\nD = 400\nE = 404\n"
     "F = -4\nG\nH = 8\n",
     100, {{"A", 0}, {"B", 1}, {"C", 99}, {"D", 100}, {"H", 2}}},
    {"size zero keeps offset zero only",
     "JUMP_TABLE_SIZE = 0\nA = 0\nB = 1\nC = 4\nD = 0\n", 0,
     {{"A", 0}, {"D", 0}}},
    {"a second key after the first is an ordinary record",
     "JUMP_TABLE_SIZE = 100\nJUMP_TABLE_SIZE = 8\nC = 400\n", 100,
     {{"JUMP_TABLE_SIZE", 2}, {"C", 100}}},
    {"key only as the whole exact name",
     "jump_table_size = 5\nJUMP_TABLE_SIZE=6\nJUMP_TABLE_SIZEX = 7\n"
     "JUMP_TABLE_SIZE = 10\nA = 4\n",
     10, {{"A", 1}}},
    {"empty name is skipped whatever its number",
     "JUMP_TABLE_SIZE = 10\n\0X = 0\nY = 4\n"s, 10, {{"Y", 1}}},
    {"unconverted key number keeps the latest earlier number",
     "A = 7\nB = X\nJUMP_TABLE_SIZE = X\nC = 4\n", 7, {{"C", 1}}},
    {"CR LF list converts like an LF list",
     "JUMP_TABLE_SIZE = 10\r\nA = 4\r\nB = 8\r\n", 10, {{"A", 1}, {"B", 2}}},
    {"byte 26 ends the list", "JUMP_TABLE_SIZE = 10\nA = 4\x1a\nB = 8\n", 10,
     {{"A", 1}}},
    // Sizes whose limit reaches the no-offset marker: a scan without a
    // number, the final one included, writes nothing.
    {"negative size: bare names and the end write nothing",
     "JUMP_TABLE_SIZE = -1\nA = 8\nB\nC = 4294967292\nD = -1\n", -1,
     {{"A", 2}, {"C", 0x3FFFFFFF}}},
    {"largest size whose limit is below the marker",
     "JUMP_TABLE_SIZE = 67108863\nA = 268435452\nB = 268435456\nC\n", 67108863,
     {{"A", 67108863}}},
    {"first size whose limit reaches the marker",
     "JUMP_TABLE_SIZE = 67108864\nA = 268435456\nB\n", 67108864,
     {{"A", 0x4000000}}},
    {"limit wraps modulo 2^32",
     "JUMP_TABLE_SIZE = 1073741824\nA = 0\nB = 4\n", 1073741824, {{"A", 0}}},
};
// clang-format on

class SelectionTest : public testing::TestWithParam<SelectionCase> {};

TEST_P(SelectionTest, WritesExactlyTheSelectedEntries) {
  const SelectionCase& row = GetParam();
  const Conversion result = convert(row.list);
  ASSERT_EQ(result.outcome, KeySearch::Outcome::kFound);
  EXPECT_EQ(result.output, include_file(row.size, row.entries));
}

INSTANTIATE_TEST_SUITE_P(Rules, SelectionTest,
                         testing::ValuesIn(kSelectionCases),
                         [](const testing::TestParamInfo<SelectionCase>& info) {
                           return testing_support::test_name_for(
                               info.param.behaviour);
                         });

struct UnusableCase {
  std::string list;
  KeySearch::Outcome outcome;
};

TEST(KeySearch, UnusableListsWriteNothing) {
  const UnusableCase cases[] = {
      {"", KeySearch::Outcome::kNoKey},
      {"A = 4\nB = 8\n", KeySearch::Outcome::kNoKey},
      {"JUMP_TABLE_SIZE=4\n", KeySearch::Outcome::kNoKey},
      {"A = 1\x1aJUMP_TABLE_SIZE = 4\n", KeySearch::Outcome::kNoKey},
      {"JUMP_TABLE_SIZE\n", KeySearch::Outcome::kNoSizeValue},
      {"A\nJUMP_TABLE_SIZE = X\nB = 4\n", KeySearch::Outcome::kNoSizeValue},
  };
  for (const UnusableCase& row : cases) {
    const Conversion result = convert(row.list);
    EXPECT_EQ(result.outcome, row.outcome) << row.list;
    EXPECT_EQ(result.output, "") << row.list;
  }
}

TEST(KeySearch, ReadFailureBeforeTheKeyEndsTheSearch) {
  testing_support::FailingSource source("");
  TextReader input(source);
  EXPECT_EQ(find_jump_table_size(input).outcome, KeySearch::Outcome::kNoKey);
  EXPECT_TRUE(input.read_failed());
}

TEST(Convert, FailedReadKeepsWhatWasReadAndSaysSo) {
  testing_support::FailingSource source("JUMP_TABLE_SIZE = 10\nA = 4\nB = 8");
  StringSink sink;
  const ConversionResult result = convert(source, sink);
  EXPECT_EQ(result.outcome, KeySearch::Outcome::kFound);
  EXPECT_TRUE(result.read_failed);
  EXPECT_FALSE(result.write_failed);
  EXPECT_EQ(sink.bytes, include_file(10, {{"A", 1}, {"B", 2}}));
}

TEST(Convert, FailedWriteIsReported) {
  class FullSink : public ByteSink {
   public:
    bool write(const char*, std::size_t) override { return false; }
  } sink;
  MemorySource source("JUMP_TABLE_SIZE = 10\nA = 4\n");
  const ConversionResult result = convert(source, sink);
  EXPECT_EQ(result.outcome, KeySearch::Outcome::kFound);
  EXPECT_TRUE(result.write_failed);
  EXPECT_FALSE(result.read_failed);
}

TEST(Convert, WritingBehindGivesTheSameBytes) {
  std::string list = "JUMP_TABLE_SIZE = 40000\r\n";
  for (int i = 0; i < 40000; ++i) {
    list +=
        "Entry" + std::to_string(i) + " = " + std::to_string(i * 4) + "\r\n";
  }
  std::string expected;
  ASSERT_EQ(convert_in_memory(list, expected).outcome,
            KeySearch::Outcome::kFound);
  ASSERT_GT(expected.size(), 20 * kWriteBlockSize);

  MemorySource source(list);
  StringSink sink;
  ConversionResult result;
  {
    WriteBehind writer(sink);
    result = convert(source, writer);
    // The conversion has waited for the writes: the bytes are all there.
    EXPECT_TRUE(sink.bytes == expected);
  }
  EXPECT_FALSE(result.write_failed);
  EXPECT_FALSE(result.read_failed);
}

TEST(Convert, ShortOfMemoryNothingIsReadOrWritten) {
  if (!MKROMCALLS_NEW_REPLACED) GTEST_SKIP() << "new cannot be replaced here";
  // First neither buffer can be had, then the write buffers alone cannot.
  static_assert(sizeof(TextReader) < sizeof(BlockWriter));
  for (const std::size_t refused : {sizeof(TextReader), sizeof(BlockWriter)}) {
    testing_support::FailingSource source("JUMP_TABLE_SIZE = 10\nA = 4\n");
    StringSink sink;
    refuse_allocations_from = refused;
    const ConversionResult result = convert(source, sink);
    refuse_allocations_from = SIZE_MAX;
    EXPECT_TRUE(result.out_of_memory) << refused;
    EXPECT_EQ(source.reads, 0);
    EXPECT_EQ(sink.bytes, "");
  }
  MemorySource source("JUMP_TABLE_SIZE = 10\nA = 4\n");
  StringSink sink;
  EXPECT_FALSE(convert(source, sink).out_of_memory);
}

int key_reports = 0;

TEST(Convert, KeyIsReportedOnceWhenFoundWithASize) {
  const std::string lists[] = {"A = 1\nJUMP_TABLE_SIZE = 10\nB = 4\n",
                               "A = 1\n", "JUMP_TABLE_SIZE\n"};
  const int expected_reports[] = {1, 0, 0};
  for (int i = 0; i < 3; ++i) {
    MemorySource source(lists[i]);
    StringSink sink;
    key_reports = 0;
    convert(source, sink, [] { ++key_reports; });
    EXPECT_EQ(key_reports, expected_reports[i]) << lists[i];
  }
}

}  // namespace
}  // namespace mkromcalls

/*
 * Checks the conversion from an entry list to an include file, in memory and through sources and
 * sinks, by its output bytes, its outcome and its failure flags. Expected files are built with
 * write_header and write_entry, so the tests pin which entries come out and with what numbers, not
 * the text of a line. Shortage of memory is simulated by a replaced nothrow new that reads a
 * shared threshold, which a test lowers just for the call it examines.
 */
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
  // This form is noexcept, so an exception leaving it would end the process: a real shortage has
  // to become null here, as a refused size does.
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
  // Without this, bytes still held in the writer's block would be missing from the sink.
  out.flush();
  return sink.bytes;
}

TEST(Convert, WritesTheHeaderThenEveryEntryOfTheList) {
  const Conversion result =
      convert("A = 4\nJUMP_TABLE_SIZE = 100\nALPHA = 8\nBETA = 404\nC = 0\n");
  ASSERT_EQ(result.outcome, KeySearch::Outcome::kFound);
  // ALPHA gives 8 / 4 = 2 and C gives 0. A stands before the size line and is left out, as is
  // BETA, whose 404 / 4 = 101 is beyond the size of 100.
  EXPECT_EQ(result.output, include_file(100, {{"ALPHA", 2}, {"C", 0}}));
}

TEST(Convert, AnUnusableListWritesNothing) {
  for (const std::string list : {"", "A = 4\n", "JUMP_TABLE_SIZE\n"}) {
    const Conversion result = convert(list);
    EXPECT_NE(result.outcome, KeySearch::Outcome::kFound) << list;
    EXPECT_EQ(result.output, "") << list;
  }
}

TEST(Convert, FailedReadKeepsWhatWasReadAndSaysSo) {
  // The last line has no line end before the read fails, yet B = 8 must still come out as entry 2.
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
  // The outcome tells only of the key, so a caller has to look at the failure flags as well.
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
  // Guards the test itself: with a short output, few blocks would pass through the writer.
  ASSERT_GT(expected.size(), 20 * kWriteBlockSize);

  MemorySource source(list);
  StringSink sink;
  ConversionResult result;
  {
    // The sink is compared while the writer still lives, so its destructor cannot be what delivers
    // the last bytes.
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
    // Restored before the expectations, so that the test framework's own allocations are not
    // refused.
    refuse_allocations_from = SIZE_MAX;
    EXPECT_TRUE(result.out_of_memory) << refused;
    // Both buffers must be asked for before the first read, so a refusal leaves the source
    // untouched.
    EXPECT_EQ(source.reads, 0);
    EXPECT_EQ(sink.bytes, "");
  }
  // With the threshold back, the same list converts, which shows that the refusals above came from
  // it.
  MemorySource source("JUMP_TABLE_SIZE = 10\nA = 4\n");
  StringSink sink;
  EXPECT_FALSE(convert(source, sink).out_of_memory);
}

// At namespace scope, so that the callback can count without capturing anything.
int key_reports = 0;

TEST(Convert, KeyIsReportedOnceWhenFoundWithASize) {
  const std::string lists[] = {"A = 1\nJUMP_TABLE_SIZE = 10\nB = 4\n",
                               "A = 1\n", "JUMP_TABLE_SIZE\n"};
  // The second list has no key and the third has a key without a size: neither may be reported.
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

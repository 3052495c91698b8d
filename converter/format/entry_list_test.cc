#include "format/entry_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "byte_sources.h"
#include "test_names.h"

namespace mkromcalls {
namespace {

using namespace std::string_literals;

using Entries = std::vector<std::pair<std::string, std::uint32_t>>;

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

TEST_P(SelectionTest, GivesExactlyTheSelectedEntries) {
  const SelectionCase& row = GetParam();
  MemorySource source(row.list);
  TextReader input(source);
  const KeySearch key = find_jump_table_size(input);
  ASSERT_EQ(key.outcome, KeySearch::Outcome::kFound);
  EXPECT_EQ(key.jump_table_size, row.size);
  Entries entries;
  for_each_entry(input, key.jump_table_size,
                 [&entries](const EntryName& name, std::uint32_t call_number) {
                   entries.emplace_back(std::string(name.view()), call_number);
                 });
  EXPECT_EQ(entries, row.entries);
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

TEST(KeySearch, UnusableListsGiveNoSize) {
  const UnusableCase cases[] = {
      {"", KeySearch::Outcome::kNoKey},
      {"A = 4\nB = 8\n", KeySearch::Outcome::kNoKey},
      {"JUMP_TABLE_SIZE=4\n", KeySearch::Outcome::kNoKey},
      {"A = 1\x1aJUMP_TABLE_SIZE = 4\n", KeySearch::Outcome::kNoKey},
      {"JUMP_TABLE_SIZE\n", KeySearch::Outcome::kNoSizeValue},
      {"A\nJUMP_TABLE_SIZE = X\nB = 4\n", KeySearch::Outcome::kNoSizeValue},
  };
  for (const UnusableCase& row : cases) {
    MemorySource source(row.list);
    TextReader input(source);
    EXPECT_EQ(find_jump_table_size(input).outcome, row.outcome) << row.list;
  }
}

TEST(KeySearch, ReadFailureBeforeTheKeyEndsTheSearch) {
  testing_support::FailingSource source("");
  TextReader input(source);
  EXPECT_EQ(find_jump_table_size(input).outcome, KeySearch::Outcome::kNoKey);
  EXPECT_TRUE(input.read_failed());
}

}  // namespace
}  // namespace mkromcalls

#include "format/name_table.h"

#include <gtest/gtest.h>

#include <string>

namespace mkromcalls {
namespace {

TEST(NameTable, NumbersNamesInTheOrderTheyCome) {
  NameTable table;
  bool added = false;
  EXPECT_EQ(table.add("Alpha", &added), 0u);
  EXPECT_TRUE(added);
  EXPECT_EQ(table.add("Beta", &added), 1u);
  EXPECT_EQ(table.add("Alpha", &added), 0u);
  EXPECT_FALSE(added);
  EXPECT_EQ(table.find("Beta"), 1u);
  EXPECT_EQ(table.find("alpha"), std::nullopt);
  EXPECT_EQ(table.find(""), std::nullopt);
  EXPECT_EQ(table.name(1), "Beta");
  EXPECT_EQ(table.size(), 2u);
  // The empty name is a name like any other.
  EXPECT_EQ(table.add(""), 2u);
  EXPECT_EQ(table.find(""), 2u);
}

TEST(NameTable, KeepsEveryNameAsItGrows) {
  NameTable table;
  EXPECT_EQ(table.find("E0"), std::nullopt);
  // Past several doublings of its first slots.
  constexpr std::uint32_t kNames = 5000;
  for (std::uint32_t at = 0; at < kNames; ++at) {
    ASSERT_EQ(table.add("E" + std::to_string(at)), at);
  }
  for (std::uint32_t at = 0; at < kNames; ++at) {
    const std::string name = "E" + std::to_string(at);
    ASSERT_EQ(table.find(name), at);
    ASSERT_EQ(table.name(at), name);
  }
  EXPECT_EQ(table.find("E5000"), std::nullopt);
}

}  // namespace
}  // namespace mkromcalls

/*
 * Pins the cursor lookup, the completion lookup and the whole-line listing to exact byte columns
 * in short assembler lines. A leading tab counts as one byte, so the columns are plain byte
 * offsets.
 */
#include "server/source_names.h"

#include <gtest/gtest.h>

#include <string_view>

namespace mkromcalls::server {
namespace {

struct NameCase {
  const char* behaviour;
  std::size_t column;
  std::string_view name;  // empty for none
  bool prefixed;
  std::size_t start;
};

TEST(SourceNames, TheNameUnderTheCursor) {
  //                          0123456789012345678901234567890
  constexpr std::string_view kLine = "\tjsr tios::DrawStr(pc) ; MY_X";
  // `tios::` fills bytes 5 to 10 and `DrawStr` 11 to 17, so column 18 is the parenthesis just
  // after the name and still finds it.
  const NameCase cases[] = {
      {"on the prefix", 6, "DrawStr", true, 5},
      {"on its first byte", 5, "DrawStr", true, 5},
      {"on its colons", 9, "DrawStr", true, 5},
      {"on the name", 13, "DrawStr", true, 5},
      {"right after the name", 18, "DrawStr", true, 5},
      {"on another word", 2, "jsr", false, 1},
      {"in a comment, a name all the same", 27, "MY_X", false, 25},
      {"on white space", 23, "", false, 0},
  };
  for (const NameCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    const auto found = name_at(kLine, row.column);
    if (row.name.empty()) {
      EXPECT_FALSE(found.has_value());
      continue;
    }
    // Stops the test here on an empty result, since the lines below dereference it.
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->name, row.name);
    EXPECT_EQ(found->prefixed, row.prefixed);
    EXPECT_EQ(found->start, row.start);
  }
  // A prefix within another name is no prefix; a prefix alone names none.
  EXPECT_FALSE(name_at("xtios::A", 3)->prefixed);
  EXPECT_FALSE(name_at("tios:: ", 2).has_value() &&
               name_at("tios:: ", 2)->prefixed);
}

TEST(SourceNames, WhatWasTypedAfterAPrefix) {
  EXPECT_EQ(typed_after_prefix("\tjsr doorsos::Dra", 17), 14u);
  // Nothing is typed yet: the 9-byte prefix starts at 5 and ends at the cursor, so the empty name
  // begins at 14.
  EXPECT_EQ(typed_after_prefix("\tjsr romfunc::", 14), 14u);
  EXPECT_EQ(typed_after_prefix("\tjsr Dra", 8), std::nullopt);
  EXPECT_EQ(typed_after_prefix("\tjsr tios:", 10), std::nullopt);
  EXPECT_EQ(typed_after_prefix("xtios::A", 8), std::nullopt);
}

TEST(SourceNames, TheRomCallsALineUsesOutsideItsComment) {
  const auto uses =
      rom_calls_used("\tmove.l tios::A+4,doorsos::B(pc) ; tios::C");
  // `tios::C` stands in the comment and is not counted; the check also guards the indexing below.
  ASSERT_EQ(uses.size(), 2u);
  EXPECT_EQ(uses[0].name, "A");
  EXPECT_EQ(uses[0].start, 8u);
  EXPECT_EQ(uses[0].end, 15u);
  EXPECT_EQ(uses[1].name, "B");
  EXPECT_EQ(uses[1].start, 18u);
}

}  // namespace
}  // namespace mkromcalls::server

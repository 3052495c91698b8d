/*
 * Checks what BlockEquates makes of whole blocks: who owns them, which lines are strays and
 * whether the rest stand as written. A helper parses the lines and takes them through begin and
 * hold; each case then calls end itself, since the line after the block and the state of the
 * separators are part of what is tested.
 */
#include "old_file/block_equates.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mkromcalls {
namespace {

// The equates `lines` of one block, held in order after `begin`.
BlockEquates held(const std::vector<std::string_view>& lines) {
  BlockEquates equates;
  bool begun = false;
  for (const std::string_view line : lines) {
    const std::optional<include_lines::Equate> equate =
        include_lines::read_equate(line);
    EXPECT_TRUE(equate.has_value()) << line;
    if (!equate) continue;
    // begin only names the owner, so the first equate is held as well; having the owner's own
    // form, it changes nothing there.
    if (!begun) {
      equates.begin(equate->name, equate->form,
                    include_lines::call_number_in(equate->value));
      begun = true;
    }
    equates.hold(*equate, line);
  }
  return equates;
}

// Stands for the empty line after a block; end looks only at whether the pointer is null.
const std::string_view kEmpty;

TEST(BlockEquates, TheToolsOwnEquatesAreAsWritten) {
  BlockEquates equates = held({"doorsos::ALPHA \tequ\t_ROM_CALL_5",
                               "tios::ALPHA    \tequ\t_ROM_CALL_5",
                               "romfunc::ALPHA \tequ\t_ROM_CALL_5"});
  EXPECT_EQ(equates.owner(), "ALPHA");
  EXPECT_EQ(equates.call_number(), std::optional<std::uint32_t>(5));
  EXPECT_EQ(equates.owners_last_form(),
            std::optional<std::size_t>(BlockEquates::kLastForm));
  const BlockEquates::Ending ending = equates.end(&kEmpty, true);
  EXPECT_FALSE(ending.strays);
  EXPECT_TRUE(ending.as_written);
}

TEST(BlockEquates, TheFirstPrefixOwnsTheBlockWhateverTheOrder) {
  // The owner goes from OTHER (form 2) to ALPHA at form 1, and form 0 then names ALPHA again.
  BlockEquates equates =
      held({"romfunc::OTHER equ _ROM_CALL_9", "tios::ALPHA equ _ROM_CALL_5",
            "doorsos::ALPHA equ _ROM_CALL_5 ; mine"});
  EXPECT_EQ(equates.owner(), "ALPHA");
  const BlockEquates::Ending ending = equates.end(&kEmpty, true);
  EXPECT_TRUE(ending.strays);
  EXPECT_FALSE(ending.as_written);
  std::vector<std::string_view> strays;
  equates.for_each_stray(
      [&strays](std::string_view line) { strays.push_back(line); });
  EXPECT_EQ(strays,
            std::vector<std::string_view>{"romfunc::OTHER equ _ROM_CALL_9"});
  // The comment on the owner's equate is the block's.
  OldFileParts parts;
  NotesArena arena;
  OldFileParts::Block block;
  // The comment is there to keep only because end has run.
  equates.keep_additions({}, {}, block, parts, arena);
  ASSERT_NE(block.additions, OldFileParts::kNone);
  EXPECT_EQ(parts.additions[block.additions].equates[0], " ; mine");
}

TEST(BlockEquates, WhatBreaksTheToolsShapeIsNotAsWritten) {
  const std::vector<std::string_view> own = {
      "doorsos::ALPHA \tequ\t_ROM_CALL_5", "tios::ALPHA    \tequ\t_ROM_CALL_5",
      "romfunc::ALPHA \tequ\t_ROM_CALL_5"};
  // At the end of the file the block lacks its empty line.
  EXPECT_FALSE(held(own).end(nullptr, true).as_written);
  EXPECT_FALSE(held(own).end(&kEmpty, false).as_written);
  // Form 1 comes first, where form 0 is due.
  EXPECT_FALSE(held({own[1], own[0], own[2]}).end(&kEmpty, true).as_written);
  // Without the third equate next_form stops at 2.
  EXPECT_FALSE(held({own[0], own[1]}).end(&kEmpty, true).as_written);
  BlockEquates with_line = held(own);
  with_line.after_equate(0) = "MY equ 1\r\n";
  EXPECT_FALSE(with_line.end(&kEmpty, true).as_written);
}

}  // namespace
}  // namespace mkromcalls

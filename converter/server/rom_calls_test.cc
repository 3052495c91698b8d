/*
 * Tests RomCalls on the romcalls.h the fixture writes for each test: the entries ALPHA, BETA and
 * GAMMA, a line MY_BETA that names BETA, and notes kept for GONE. Each test makes its own RomCalls
 * and calls `refresh` before it asks, since the constructor reads nothing. Between them they check
 * what is found by name, the line numbers, and how the state follows the file as it is rewritten,
 * removed or replaced.
 */
#include "server/rom_calls.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "server/server_fixture.h"

namespace mkromcalls::server {
namespace {

using RomCallsTest = ServerFixture;

TEST_F(RomCallsTest, FindsEachEntryAsShowShowsIt) {
  RomCalls calls(include_path());
  ASSERT_TRUE(calls.refresh());
  ASSERT_EQ(calls.state(), RomCalls::State::kRead);
  const auto beta = calls.find("BETA");
  ASSERT_TRUE(beta.has_value());
  EXPECT_TRUE(beta->in_block);
  EXPECT_EQ(beta->call_number, 2u);
  EXPECT_NE(beta->shown.find("; Use : draws y at x\n; Keeps the old colour.\n"),
            std::string::npos);
  EXPECT_NE(beta->shown.find("tios::BETA"), std::string::npos);
  // `shown` has LF lines whatever the file has.
  EXPECT_EQ(beta->shown.find('\r'), std::string::npos);
  EXPECT_EQ(beta->notes(),
            "; Function : BETA (short x, char *y)\n;\n; Use : draws y at x\n"
            "; Keeps the old colour.\n;Input> x, y\n;Out>   nothing\n");
  const auto gone = calls.find("GONE");
  ASSERT_TRUE(gone.has_value());
  EXPECT_FALSE(gone->in_block);
  EXPECT_EQ(gone->shown, "; Use : what it did\n");
  // Kept notes have no separators to strip, so both are the same text.
  EXPECT_EQ(gone->notes(), gone->shown);
  EXPECT_FALSE(calls.find("NOPE").has_value());
  EXPECT_EQ(calls.has_block("ALPHA"), true);
  EXPECT_EQ(calls.has_block("GONE"), false);
  EXPECT_EQ(calls.has_block("NOPE"), std::nullopt);
  EXPECT_EQ(calls.entries(),
            (std::vector<std::string_view>{"ALPHA", "BETA", "GAMMA"}));
  const auto near = calls.closest("BETTA");
  ASSERT_FALSE(near.empty());
  EXPECT_EQ(near.front(), "BETA");
}

TEST_F(RomCallsTest, KnowsWhereEachBlockAndEachAliasStands) {
  RomCalls calls(include_path());
  calls.refresh();
  const auto beta = calls.lines_of("BETA");
  ASSERT_TRUE(beta.has_value());
  // From the separator that opens its block to its last equate.
  EXPECT_EQ(beta->first, line_of("; Function : BETA") - 1);
  // `end` is one past the last line, hence the 1 added.
  EXPECT_EQ(beta->end, line_of("romfunc::BETA") + 1);
  const auto gone = calls.lines_of("GONE");
  ASSERT_TRUE(gone.has_value());
  EXPECT_EQ(gone->first, line_of(";@ GONE"));
  // Two lines: the one that names GONE and its single note.
  EXPECT_EQ(gone->end, gone->first + 2);
  const auto alias = calls.alias("MY_BETA");
  ASSERT_TRUE(alias.has_value());
  EXPECT_EQ(alias->call, "BETA");
  EXPECT_EQ(alias->line, line_of("MY_BETA"));
  // BETA is an entry, not another name for one.
  EXPECT_FALSE(calls.alias("BETA").has_value());
  EXPECT_FALSE(calls.lines_of("NOPE").has_value());
}

TEST_F(RomCallsTest, ReadsTheFileAgainOnlyWhenItChanged) {
  RomCalls calls(include_path());
  EXPECT_TRUE(calls.refresh());
  EXPECT_FALSE(calls.refresh());
  // include_ keeps the first text, so `line_of` would not describe the file from here on.
  write_include(include_with("; Use : draws it again, differently"));
  EXPECT_TRUE(calls.refresh());
  EXPECT_NE(calls.find("BETA")->shown.find("draws it again"),
            std::string::npos);
  std::filesystem::remove(include_path());
  // The file's going counts as a change, and the answers read before are dropped with it.
  EXPECT_TRUE(calls.refresh());
  EXPECT_EQ(calls.state(), RomCalls::State::kMissing);
  EXPECT_FALSE(calls.find("BETA").has_value());
  EXPECT_TRUE(calls.entries().empty());
  write_include("; my own include file\r\n");
  EXPECT_TRUE(calls.refresh());
  EXPECT_EQ(calls.state(), RomCalls::State::kForeign);
  // A folder at the path is there but cannot be read as a file, which gives kUnreadable and not
  // kMissing. It lies in the test's folder, so TearDown removes it too.
  std::filesystem::create_directory(include_path() + ".d");
  RomCalls folder(include_path() + ".d");
  folder.refresh();
  EXPECT_EQ(folder.state(), RomCalls::State::kUnreadable);
}

}  // namespace
}  // namespace mkromcalls::server

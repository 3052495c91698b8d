/*
 * Puts files built from lists, and altered ones, through check_fresh in one share and in several,
 * since the answer must not depend on where the seams fall. The accepted files come from different
 * lists; the rejected ones have text added, changed or cut off. Two byte sources of the tests' own
 * stand for a file that grew after its size was taken and for one whose reads fail.
 */
#include "old_file/fresh_file.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "byte_sources.h"
#include "old_file/notes_check.h"
#include "old_files.h"

namespace mkromcalls {
namespace {

using testing_support::kBetaNotes;
using testing_support::kList;
using testing_support::lf_only;
using testing_support::plain;
using testing_support::replaced;
using testing_support::with_notes;

// Shares of a few hundred bytes, so that a small file is checked in many
// pieces, their seams falling everywhere; and in four, for the sweeps.
constexpr FreshCheckPieces kTinyShares = {16, 1, 8192};
// With a least share of one byte the thread limit alone sets the count, four here for a file of
// four bytes or more. The buffer of 8192 is twice kLookahead, the smallest that check_fresh uses.
constexpr FreshCheckPieces kFourShares = {4, 1, 8192};

// The default pieces leave a file under 16 MiB in one share, because a second share needs another
// 8 MiB.
Freshness check(const std::string& bytes, const FreshCheckPieces& pieces = {}) {
  const MemoryAtOffsets at_offsets(bytes);
  return check_fresh(at_offsets, pieces);
}

// A list of `entries` entries, some of them with long names.
std::string long_list(int entries) {
  std::string list = "JUMP_TABLE_SIZE = 100000\n";
  for (int entry = 0; entry < entries; ++entry) {
    // Every seventh entry, from the first on, has a name of 255 letters and its number, so block
    // lengths vary widely and the seams fall at different places in them.
    const std::string name = entry % 7 == 0
                                 ? std::string(255, 'N') + std::to_string(entry)
                                 : "ENTRY_" + std::to_string(entry);
    list += name + " = " + std::to_string(entry * 4) + "\n";
  }
  return list;
}

TEST(FreshFile, TheToolsOwnFilesAreFreshInOnePieceOrMany) {
  const struct {
    const char* behaviour;
    std::string list;
  } cases[] = {
      {"a few entries", kList},
      {"the header alone", "JUMP_TABLE_SIZE = 1\n"},
      {"a negative size", "JUMP_TABLE_SIZE = -5\nA = 0\n"},
      {"call numbers of eight digits",
       "JUMP_TABLE_SIZE = -1\nA = 4294967292\nB = 0\n"},
      {"names of 255 bytes, many entries", long_list(300)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.behaviour);
    const std::string include = plain(row.list);
    EXPECT_EQ(check(include), Freshness::kFresh);
    EXPECT_EQ(check(include, kTinyShares), Freshness::kFresh);
    EXPECT_EQ(check(include, {3, 1, 8192}), Freshness::kFresh);
  }
}

TEST(FreshFile, AnythingElseIsNotFresh) {
  const std::string include = plain(kList);
  const std::string alpha_end = "romfunc::ALPHA \tequ\t_ROM_CALL_1\r\n\r\n";
  const struct {
    const char* behaviour;
    std::string bytes;
  } cases[] = {
      {"an empty file", ""},
      {"notes in a block", with_notes(include, "BETA", kBetaNotes)},
      {"notes that differ in white space only",
       with_notes(include, "BETA",
                  "; Function : BETA (  )\r\n;\r\n; Use :\r\n;\r\n"
                  ";Input>\r\n;Out>\r\n")},
      {"LF line ends", lf_only(include)},
      {"an empty line added between blocks",
       replaced(include, alpha_end, alpha_end + "\r\n")},
      {"another build's credit",
       replaced(include, "; The mkromcalls authors  -  mkromcalls@example.org",
                "; Someone Else  -  someone@example.net")},
      {"a size written otherwise",
       replaced(include, "JUMP_TABLE_SIZE\tequ\t", "JUMP_TABLE_SIZE\tequ\t0")},
      {"a line at the end", include + "; the end\r\n"},
      {"the last line end gone", include.substr(0, include.size() - 2)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.behaviour);
    EXPECT_EQ(check(row.bytes), Freshness::kNotFresh);
    EXPECT_EQ(check(row.bytes, kTinyShares), Freshness::kNotFresh);
  }
}

TEST(FreshFile, EveryByteChangedOrCutIsSeenInEveryPiece) {
  // Few entries, because the check runs twice for each byte of the file; entries 0 and 7 have the
  // long names.
  const std::string include = plain(long_list(8));
  const std::size_t header_end = plain("JUMP_TABLE_SIZE = 100000\n").size();
  for (std::size_t at = 0; at < include.size(); ++at) {
    SCOPED_TRACE("byte " + std::to_string(at));
    std::string changed = include;
    // An x becomes y, so the byte differs whatever it was.
    changed[at] = changed[at] == 'x' ? 'y' : 'x';
    ASSERT_NE(check(changed, kFourShares), Freshness::kFresh);
    // Cut after the header or a block, it is the file of a shorter list.
    const bool whole =
        at == header_end ||
        (at > header_end && include.compare(at - 4, 4, "\r\n\r\n") == 0);
    // A cut inside the header or a block has to be refused. The comparison above looks four bytes
    // back only past the header, so it cannot start before the text.
    ASSERT_EQ(check(include.substr(0, at), kFourShares) == Freshness::kFresh,
              whole);
  }
}

TEST(FreshFile, WhatWasAddedAfterTheStartIsSeen) {
  // A file whose size was taken before a person's line was added to it.
  class GrownAtOffsets : public MemoryAtOffsets {
   public:
    GrownAtOffsets(std::string_view bytes, std::uint64_t size)
        : MemoryAtOffsets(bytes), size_(size) {}
    // Only the size is old: reads still reach the added line, and the last share goes on until a
    // read returns nothing.
    std::uint64_t size() const override { return size_; }

   private:
    std::uint64_t size_;
  };
  const std::string include = plain(long_list(40));
  const std::string grown = include + "; mine\r\n";
  for (const FreshCheckPieces& pieces : {FreshCheckPieces{}, kFourShares}) {
    EXPECT_EQ(check_fresh(GrownAtOffsets(grown, include.size()), pieces),
              Freshness::kNotFresh);
  }
}

TEST(FreshFile, AFailedReadIsNoAnswer) {
  const std::string include = plain(long_list(400));
  // Fails every read that reaches past the middle.
  class FailingAtOffsets : public BytesAtOffsets {
   public:
    explicit FailingAtOffsets(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::ptrdiff_t read_at(std::uint64_t offset, char* buffer,
                           std::size_t capacity) const override {
      // Judged by the room asked for, not the bytes there, so a large buffer can make a read fail
      // even when it starts before the middle.
      if (offset + capacity > bytes_.size() / 2) return -1;
      return MemoryAtOffsets(bytes_).read_at(offset, buffer, capacity);
    }

   private:
    std::string_view bytes_;
  };
  const FailingAtOffsets failing(include);
  EXPECT_EQ(check_fresh(failing), Freshness::kReadFailed);
  EXPECT_EQ(check_fresh(failing, kTinyShares), Freshness::kReadFailed);
  // A failed read must not come out as a file without notes.
  EXPECT_EQ(look_for_notes(failing), NotesFound::kReadFailed);
}

}  // namespace
}  // namespace mkromcalls

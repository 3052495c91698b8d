#include "format/include_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "format/author_credit.h"

namespace mkromcalls {
namespace {

const std::string kSeparator =
    ";--------------------------------------------------------------\r\n";
const std::string kCreditLine =
    "; " MKROMCALLS_AUTHOR "  -  " MKROMCALLS_CONTACT "\r\n";

std::string header_text(std::int32_t size) {
  StringSink sink;
  BlockWriter out(sink);
  write_header(out, size);
  out.flush();
  return sink.bytes;
}

std::string entry_text(std::string_view name, std::uint32_t call_number) {
  StringSink sink;
  BlockWriter out(sink);
  write_entry(out, EntryName(name), call_number);
  out.flush();
  return sink.bytes;
}

TEST(IncludeWriter, WorkedExampleByteForByte) {
  StringSink sink;
  BlockWriter out(sink);
  write_header(out, 1500);
  write_entry(out, EntryName("ALPHA"), 687);
  write_entry(out, EntryName("BETA"), 0);
  ASSERT_TRUE(out.flush());

  const std::string header =
      kSeparator +
      "; TI-92+ ROM Entry Points\r\n"
      ";\r\n"
      ";Created from the exec.inc file of Texas Instrument (c)\r\n"
      ";Can be used with Korvane or DoorsOS\r\n"
      ";\r\n" +
      kCreditLine + kSeparator +
      "\r\n"
      "JUMP_TABLE_SIZE\tequ\t1500\t\t;5dc\r\n"
      "\r\n";
  const std::string alpha = kSeparator +
                            "; Function : ALPHA (  )\r\n"
                            ";\r\n"
                            "; Use : \r\n"
                            ";\r\n"
                            ";Input> \r\n"
                            ";Out>   \r\n" +
                            kSeparator +
                            "doorsos::ALPHA \tequ\t_ROM_CALL_2AF\r\n"
                            "tios::ALPHA    \tequ\t_ROM_CALL_2AF\r\n"
                            "romfunc::ALPHA \tequ\t_ROM_CALL_2AF\r\n"
                            "\r\n";
  const std::string beta = kSeparator +
                           "; Function : BETA (  )\r\n"
                           ";\r\n"
                           "; Use : \r\n"
                           ";\r\n"
                           ";Input> \r\n"
                           ";Out>   \r\n" +
                           kSeparator +
                           "doorsos::BETA \tequ\t_ROM_CALL_0\r\n"
                           "tios::BETA    \tequ\t_ROM_CALL_0\r\n"
                           "romfunc::BETA \tequ\t_ROM_CALL_0\r\n"
                           "\r\n";
  EXPECT_EQ(sink.bytes, header + alpha + beta);
  EXPECT_EQ(alpha.size(), 298u);
  EXPECT_EQ(beta.size(), 288u);
  std::size_t lines = 0;
  for (char c : sink.bytes) lines += c == '\n';
  EXPECT_EQ(lines, 35u);
}

struct SizeCase {
  std::int32_t size;
  const char* line;
};

TEST(IncludeWriter, SizeInSignedDecimalAndLowerHex) {
  const SizeCase cases[] = {
      {0, "JUMP_TABLE_SIZE\tequ\t0\t\t;0\r\n"},
      {-1, "JUMP_TABLE_SIZE\tequ\t-1\t\t;ffffffff\r\n"},
      {10, "JUMP_TABLE_SIZE\tequ\t10\t\t;a\r\n"},
      {2147483647, "JUMP_TABLE_SIZE\tequ\t2147483647\t\t;7fffffff\r\n"},
      {-2147483647 - 1, "JUMP_TABLE_SIZE\tequ\t-2147483648\t\t;80000000\r\n"},
      {-10, "JUMP_TABLE_SIZE\tequ\t-10\t\t;fffffff6\r\n"},
  };
  for (const SizeCase& row : cases) {
    const std::string header = header_text(row.size);
    const std::string expected = std::string(row.line) + "\r\n";
    ASSERT_GE(header.size(), expected.size());
    EXPECT_EQ(header.substr(header.size() - expected.size()), expected)
        << row.size;
  }
}

TEST(IncludeWriter, HeaderAloneIsElevenLinesEndingInAnEmptyOne) {
  const std::string header = header_text(7);
  std::size_t lines = 0;
  for (char c : header) lines += c == '\n';
  EXPECT_EQ(lines, 11u);
  EXPECT_EQ(header.substr(header.size() - 4), "\r\n\r\n");
  EXPECT_EQ(header.find(" \r\n"), std::string::npos);  // no trailing blank
}

struct CallCase {
  std::uint32_t call_number;
  const char* hex;
};

TEST(IncludeWriter, CallNumberInUpperHexInAllThreeEquates) {
  const CallCase cases[] = {
      {0, "0"},
      {10, "A"},
      {255, "FF"},
      {687, "2AF"},
      {67108863, "3FFFFFF"},
      {1073741823, "3FFFFFFF"},
      {4294967295u, "FFFFFFFF"},
  };
  for (const CallCase& row : cases) {
    const std::string hex = row.hex;
    const std::string expected_equates =
        "doorsos::X \tequ\t_ROM_CALL_" + hex + "\r\n" +
        "tios::X    \tequ\t_ROM_CALL_" + hex + "\r\n" +
        "romfunc::X \tequ\t_ROM_CALL_" + hex + "\r\n\r\n";
    const std::string entry = entry_text("X", row.call_number);
    EXPECT_EQ(entry.size(), 269 + 4 * 1 + 3 * hex.size()) << hex;
    EXPECT_EQ(entry.substr(entry.size() - expected_equates.size()),
              expected_equates);
  }
}

TEST(IncludeWriter, NameBytesAreDataInAllFourPlaces) {
  const std::string name = "100%s\x80\xff%n";
  const std::string entry = entry_text(name, 1);
  std::size_t places = 0;
  for (std::size_t at = entry.find(name); at != std::string::npos;
       at = entry.find(name, at + 1)) {
    ++places;
  }
  EXPECT_EQ(places, 4u);
  EXPECT_EQ(entry.size(), 269 + 4 * name.size() + 3);
}

TEST(IncludeWriter, NameOf255BytesIsWrittenWhole) {
  const std::string name(255, 'Z');
  const std::string entry = entry_text(name, 0x3FFFFFFF);
  EXPECT_EQ(entry.size(), 1289u + 3 * 8);
  EXPECT_NE(entry.find("; Function : " + name + " (  )\r\n"),
            std::string::npos);
  EXPECT_NE(entry.find("tios::" + name + "    \tequ\t"), std::string::npos);
}

TEST(IncludeWriter, EntriesStayWholeAcrossBlockBoundaries) {
  // Enough entries of assorted sizes that many of them reach a block's end.
  StringSink sink;
  BlockWriter out(sink);
  std::string expected;
  for (std::uint32_t i = 0; i < 2000; ++i) {
    const std::string name(1 + i % kMaxNameLength,
                           static_cast<char>('A' + i % 26));
    write_entry(out, EntryName(name), i * 7919u);
    expected += entry_text(name, i * 7919u);
  }
  ASSERT_TRUE(out.flush());
  EXPECT_GT(sink.bytes.size(), 3 * kWriteBlockSize);
  EXPECT_TRUE(sink.bytes == expected);
}

// Accepts a number of bytes, then fails every write.
class FillingSink : public ByteSink {
 public:
  explicit FillingSink(std::size_t room) : room_(room) {}
  bool write(const char* data, std::size_t size) override {
    ++writes;
    if (size > room_) return false;
    bytes.append(data, size);
    room_ -= size;
    return true;
  }
  std::string bytes;
  int writes = 0;

 private:
  std::size_t room_;
};

TEST(BlockWriter, GathersWholeBlocks) {
  FillingSink sink(SIZE_MAX);
  BlockWriter out(sink);
  const std::string piece(1024, 'p');
  const std::size_t pieces = 3 * kSmallWriteBlockSize / piece.size() + 10;
  for (std::size_t i = 0; i < pieces; ++i) out.put(piece);
  EXPECT_EQ(sink.writes, 3);  // three full blocks so far
  ASSERT_TRUE(out.flush());
  EXPECT_EQ(sink.writes, 4);
  EXPECT_EQ(sink.bytes, std::string(pieces * piece.size(), 'p'));
}

TEST(BlockWriter, EveryWriteButTheLastIsOneWholeBlock) {
  // Small blocks for a sink that holds no writes, large ones once it does.
  class SizeSink : public ByteSink {
   public:
    explicit SizeSink(bool holds) : holds_(holds) {}
    bool write(const char*, std::size_t size) override {
      sizes.push_back(size);
      return true;
    }
    bool holds_writes() const override { return holds_; }
    std::vector<std::size_t> sizes;

   private:
    bool holds_;
  };
  for (const bool holds : {false, true}) {
    SCOPED_TRACE(holds ? "sink holds writes" : "sink holds none");
    const std::size_t block = holds ? kWriteBlockSize : kSmallWriteBlockSize;
    SizeSink sink(holds);
    BlockWriter out(sink);
    write_header(out, 10);
    for (std::uint32_t i = 0; i < 5000; ++i) {
      write_entry(out, EntryName(std::string(1 + i % 40, 'W')), i);
    }
    ASSERT_TRUE(out.flush());
    ASSERT_GT(sink.sizes.size(), 3u);
    for (std::size_t i = 0; i + 1 < sink.sizes.size(); ++i) {
      EXPECT_EQ(sink.sizes[i], block) << "write " << i;
    }
    EXPECT_GT(sink.sizes.back(), 0u);
    EXPECT_LE(sink.sizes.back(), block);
  }
}

TEST(BlockWriter, PieceLargerThanABlockGoesThroughInOrder) {
  StringSink sink;
  BlockWriter out(sink);
  out.put("head");
  const std::string large(kWriteBlockSize + 10, 'L');
  out.put(large);
  out.put("tail");
  ASSERT_TRUE(out.flush());
  EXPECT_EQ(sink.bytes, "head" + large + "tail");
}

TEST(BlockWriter, NothingIsWrittenAfterTheFirstFailure) {
  FillingSink sink(kSmallWriteBlockSize + 5);
  BlockWriter out(sink);
  const std::string piece(1024, 'q');
  for (std::size_t i = 0; i < 3 * kSmallWriteBlockSize / piece.size(); ++i) {
    out.put(piece);
  }
  EXPECT_TRUE(out.failed());
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(sink.writes, 2);  // the first block went in, the second failed
  EXPECT_EQ(sink.bytes.size(), kSmallWriteBlockSize);
}

// Checks, at every call, that the bytes of the writes it may still be
// reading are as they were handed over.
class HoldingSink : public ByteSink {
 public:
  bool write(const char* data, std::size_t size) override {
    check_held();
    held_.push_back({data, std::string(data, size)});
    if (held_.size() > kSinkHeldWrites) held_.pop_front();
    bytes.append(data, size);
    return true;
  }
  bool finish() override {
    check_held();
    held_.clear();
    ++finishes;
    return true;
  }
  bool holds_writes() const override { return true; }
  std::string bytes;
  int changed_while_held = 0;
  int finishes = 0;

 private:
  struct Held {
    const char* data;
    std::string copy;
  };
  void check_held() {
    for (const Held& write : held_) {
      if (std::memcmp(write.data, write.copy.data(), write.copy.size()) != 0) {
        ++changed_while_held;
      }
    }
  }
  std::deque<Held> held_;
};

TEST(BlockWriter, LeavesHandedOverBytesAloneWhileTheSinkMayHoldThem) {
  HoldingSink sink;
  BlockWriter out(sink);
  std::string expected;
  write_header(out, 7);
  expected += header_text(7);
  for (std::uint32_t i = 0; i < 20000; ++i) {
    const std::string name(1 + i % 60, static_cast<char>('a' + i % 26));
    write_entry(out, EntryName(name), i);
    expected += entry_text(name, i);
  }
  ASSERT_TRUE(out.flush());
  EXPECT_GT(sink.bytes.size(), 8 * kWriteBlockSize);
  EXPECT_EQ(sink.changed_while_held, 0);
  EXPECT_EQ(sink.finishes, 1);
  EXPECT_TRUE(sink.bytes == expected);
}

TEST(BlockWriter, OneBufferServesASinkThatHoldsNoWrites) {
  // Every write comes from the same buffer, so that a small conversion
  // touches the pages of one block only.
  class BufferCountingSink : public ByteSink {
   public:
    bool write(const char* data, std::size_t size) override {
      buffers.insert(data);
      bytes.append(data, size);
      return true;
    }
    std::set<const char*> buffers;
    std::string bytes;
  } sink;
  BlockWriter out(sink);
  std::string expected;
  for (std::uint32_t i = 0; i < 5000; ++i) {
    const std::string name(1 + i % 60, static_cast<char>('a' + i % 26));
    write_entry(out, EntryName(name), i);
    expected += entry_text(name, i);
  }
  ASSERT_TRUE(out.flush());
  EXPECT_GT(sink.bytes.size(), 4 * kWriteBlockSize);
  EXPECT_EQ(sink.buffers.size(), 1u);
  EXPECT_TRUE(sink.bytes == expected);
}

TEST(BlockWriter, FlushReportsAFailureThatOnlyFinishingShows) {
  class LateFailingSink : public ByteSink {
   public:
    bool write(const char*, std::size_t) override { return true; }
    bool finish() override { return false; }
  } sink;
  BlockWriter out(sink);
  out.put("bytes");
  EXPECT_FALSE(out.flush());
  EXPECT_TRUE(out.failed());
}

}  // namespace
}  // namespace mkromcalls

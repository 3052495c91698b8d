/*
 * Checks the in-memory source and sink: pieces read in order up to a lasting end, and writes
 * joined unchanged.
 */
#include "files/byte_streams.h"

#include <gtest/gtest.h>

#include <string>

namespace mkromcalls {
namespace {

TEST(ByteStreams, MemorySourceGivesItsBytesInPiecesThenTheEnd) {
  MemorySource source("abcdefg");
  // Smaller than the text, so the seven bytes come as 3, 3 and 1, then 0.
  char buffer[3];
  std::string read;
  std::ptrdiff_t size = 0;
  while ((size = source.read(buffer, sizeof buffer)) > 0) {
    EXPECT_LE(size, 3);
    read.append(buffer, static_cast<std::size_t>(size));
  }
  EXPECT_EQ(size, 0);
  EXPECT_EQ(read, "abcdefg");
  EXPECT_EQ(source.read(buffer, sizeof buffer), 0);
}

TEST(ByteStreams, StringSinkKeepsEveryWriteInOrder) {
  StringSink sink;
  EXPECT_TRUE(sink.write("ab", 2));
  // The explicit sizes keep the zero byte.
  EXPECT_TRUE(sink.write("c\0d", 3));
  EXPECT_TRUE(sink.finish());
  EXPECT_FALSE(sink.holds_writes());
  EXPECT_EQ(sink.bytes, std::string("abc\0d", 5));
}

}  // namespace
}  // namespace mkromcalls

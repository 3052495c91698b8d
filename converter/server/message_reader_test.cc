/*
 * Tests MessageReader and `framed` on streams held in memory and handed over in steps of a chosen
 * size. One test reads three messages in a row at several step sizes, one checks the framing, and
 * one gives each broken stream to a new reader and compares the first outcome.
 */
#include "server/message_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "files/byte_streams.h"

namespace mkromcalls::server {
namespace {

using Outcome = MessageReader::Outcome;

// Hands over its bytes `step` at a time, as a pipe may.
class Trickle : public ByteSource {
 public:
  Trickle(std::string_view bytes, std::size_t step)
      : rest_(bytes), step_(step) {}
  std::ptrdiff_t read(char* buffer, std::size_t capacity) override {
    // This comes to 0 once the bytes are used up, which the reader takes as the end of input.
    const std::size_t size = std::min({capacity, step_, rest_.size()});
    std::copy_n(rest_.data(), size, buffer);
    rest_.remove_prefix(size);
    return static_cast<std::ptrdiff_t>(size);
  }

 private:
  // A view, so the string given must outlive the Trickle.
  std::string_view rest_;
  std::size_t step_;
};

TEST(MessageReader, ReadsMessagesHoweverTheBytesCome) {
  // The second header has its name in small letters, blanks around the number and another line
  // after it; the third message has an empty body, which is still a message and not the end.
  const std::string stream =
      framed("{\"a\":1}") +
      "content-length:  7 \r\nContent-Type: application/vscode-jsonrpc; "
      "charset=utf-8\r\n\r\n{\"b\":2}" +
      framed("");
  // A step of 1 splits the empty line's bytes at every place; the last step hands over all three
  // messages in one read, so the reader must keep what follows the first.
  for (const std::size_t step :
       {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
    SCOPED_TRACE(step);
    Trickle input(stream, step);
    MessageReader reader(input);
    ASSERT_EQ(reader.next(), Outcome::kMessage);
    EXPECT_EQ(reader.body(), "{\"a\":1}");
    ASSERT_EQ(reader.next(), Outcome::kMessage);
    EXPECT_EQ(reader.body(), "{\"b\":2}");
    ASSERT_EQ(reader.next(), Outcome::kMessage);
    EXPECT_EQ(reader.body(), "");
    EXPECT_EQ(reader.next(), Outcome::kEnd);
  }
}

TEST(MessageReader, FramesABodyWithItsLength) {
  EXPECT_EQ(framed("{}"), "Content-Length: 2\r\n\r\n{}");
  // One character in UTF-8 but two bytes: the length counts bytes.
  EXPECT_EQ(framed("\xC3\xA9"), "Content-Length: 2\r\n\r\n\xC3\xA9");
}

struct BadCase {
  const char* behaviour;
  std::string stream;
  Outcome outcome;
};

TEST(MessageReader, AStreamItCannotFollowEndsIt) {
  const BadCase cases[] = {
      {"no length", "Content-Type: x\r\n\r\n{}", Outcome::kNoLength},
      {"a length that is no number", "Content-Length: 1e3\r\n\r\n",
       Outcome::kNoLength},
      {"a negative length", "Content-Length: -1\r\n\r\n", Outcome::kNoLength},
      {"a length past the bound",
       "Content-Length: " + std::to_string(kMostBodyBytes + 1) + "\r\n\r\n",
       Outcome::kBodyTooLarge},
      {"a length of twenty digits",
       "Content-Length: 99999999999999999999\r\n\r\n", Outcome::kNoLength},
      {"a header that never ends", std::string(kMostHeaderBytes + 10, 'x'),
       Outcome::kHeaderTooLong},
      {"the end within a header", "Content-Len", Outcome::kEndWithin},
      {"the end within a body", "Content-Length: 10\r\n\r\n{}",
       Outcome::kEndWithin},
  };
  for (const BadCase& row : cases) {
    SCOPED_TRACE(row.behaviour);
    // Steps of 5 make the endless header pass its bound of 8192 at 8195 bytes, before its 8202
    // bytes run out.
    Trickle input(row.stream, 5);
    MessageReader reader(input);
    EXPECT_EQ(reader.next(), row.outcome);
  }
  // The bound itself is a message's to take.
  const std::string at_bound =
      "Content-Length: " + std::to_string(kMostBodyBytes) + "\r\n\r\n";
  Trickle input(at_bound, 1 << 16);
  MessageReader reader(input);
  // The stream holds no body, so kEndWithin shows that the length was accepted and the body waited
  // for.
  EXPECT_EQ(reader.next(), Outcome::kEndWithin);
  const std::string past_bound =
      "Content-Length: " + std::to_string(kMostBodyBytes + 1) + "\r\n\r\n";
  Trickle large(past_bound, 1 << 16);
  MessageReader too_large(large);
  EXPECT_EQ(too_large.next(), Outcome::kBodyTooLarge);
  EXPECT_EQ(too_large.asked_length(), kMostBodyBytes + 1);
}

}  // namespace
}  // namespace mkromcalls::server

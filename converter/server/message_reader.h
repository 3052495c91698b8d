// The protocol's messages as they come over a byte stream: a header of
// lines, `Content-Length: N` among them, an empty line, then N bytes of
// JSON. A body past a bound, or a header that gives no length, ends the
// stream, which can no longer be followed.
#ifndef MKROMCALLS_SERVER_MESSAGE_READER_H_
#define MKROMCALLS_SERVER_MESSAGE_READER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/byte_streams.h"

namespace mkromcalls::server {

/// The most bytes a message's body may hold.
inline constexpr std::uint64_t kMostBodyBytes = std::uint64_t{64} << 20;
/// The most bytes a message's header may hold.
inline constexpr std::size_t kMostHeaderBytes = std::size_t{8} * 1024;

class MessageReader {
 public:
  /// Reads from `input`, which must last as long.
  explicit MessageReader(ByteSource& input) : input_(input) {}

  enum class Outcome {
    kMessage,        ///< `body` holds the next message's body
    kEnd,            ///< the input ended between messages
    kEndWithin,      ///< the input ended within a message
    kReadFailed,     ///< the input could not be read
    kNoLength,       ///< a header without a Content-Length, or a bad one
    kHeaderTooLong,  ///< a header past kMostHeaderBytes
    kBodyTooLarge,   ///< a Content-Length past kMostBodyBytes
  };
  /// Reads the next message. It may throw std::bad_alloc.
  Outcome next();
  /// The body of the message `next` read; it lasts until the next call.
  std::string_view body() const { return body_; }
  /// The length a header asked for, after kBodyTooLarge.
  std::uint64_t asked_length() const { return asked_; }

 private:
  // Makes bytes that came wait in the buffer; false at the end of input,
  // or when the read failed (failed_).
  bool fill();

  ByteSource& input_;
  std::array<char, std::size_t{64} * 1024> buffer_;
  std::size_t start_ = 0;  // what is not yet taken: [start_, end_)
  std::size_t end_ = 0;
  bool failed_ = false;
  std::string header_;
  std::string body_;
  std::uint64_t asked_ = 0;
};

/// The header the protocol sends before `body`.
std::string header_of(std::string_view body);
/// `body` framed as the protocol sends it: its header, then its bytes.
std::string framed(std::string_view body);

}  // namespace mkromcalls::server

#endif  // MKROMCALLS_SERVER_MESSAGE_READER_H_

/*
 * Splits a byte stream into messages, each a header, an empty line and a body of the length the
 * header gives, and frames bodies the same way for sending. `next` gathers the header and then the
 * body out of buffer_, calling `fill` whenever the buffer is used up. Bytes that came past a
 * message stay in [start_, end_) for the next call. A refused header returns before its body is
 * skipped, so a further call would not begin at a message's start.
 */
#include "server/message_reader.h"

#include <algorithm>
#include <optional>
#include <string>

namespace mkromcalls::server {

namespace {

constexpr std::string_view kLengthField = "content-length:";
constexpr std::string_view kHeaderEnd = "\r\n\r\n";
// A body that grew big is let go of after its message, so that memory
// stays flat over a long session.
constexpr std::size_t kBodyKept = std::size_t{1} << 20;

// The length a header gives; nothing where it gives none, or a bad one.
std::optional<std::uint64_t> length_in(std::string_view header) {
  std::optional<std::uint64_t> length;
  while (!header.empty()) {
    const std::size_t end = header.find("\r\n");
    std::string_view line = header.substr(0, end);
    header.remove_prefix(end == std::string_view::npos ? header.size()
                                                       : end + 2);
    if (line.size() < kLengthField.size()) continue;
    bool named = true;
    for (std::size_t at = 0; at < kLengthField.size(); ++at) {
      const auto byte = static_cast<unsigned char>(line[at]);
      const char lower = static_cast<char>(
          byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
      if (lower != kLengthField[at]) named = false;
    }
    if (!named) continue;
    line.remove_prefix(kLengthField.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
      line.remove_prefix(1);
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
      line.remove_suffix(1);
    }
    // Nineteen digits reach at most 9999999999999999999, which is below 2^64, so the sum below
    // cannot overflow. Leading zeros count towards the nineteen.
    if (line.empty() || line.size() > 19) return std::nullopt;
    std::uint64_t value = 0;
    for (const char digit : line) {
      if (digit < '0' || digit > '9') return std::nullopt;
      value = value * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    // The loop goes on, so of several such lines the last one counts; a bad one anywhere refuses
    // the header.
    length = value;
  }
  return length;
}

}  // namespace

bool MessageReader::fill() {
  // With nothing waiting, the read below gets the whole buffer.
  if (start_ == end_) start_ = end_ = 0;
  if (end_ == buffer_.size()) {
    std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(start_),
              buffer_.begin() + static_cast<std::ptrdiff_t>(end_),
              buffer_.begin());
    end_ -= start_;
    start_ = 0;
  }
  const std::ptrdiff_t got =
      input_.read(buffer_.data() + end_, buffer_.size() - end_);
  // Zero is the end of input and less is a failure; both return false, and failed_ tells `next`
  // which it was.
  if (got < 0) failed_ = true;
  if (got <= 0) return false;
  end_ += static_cast<std::size_t>(got);
  return true;
}

MessageReader::Outcome MessageReader::next() {
  // `clear` would keep the capacity; the swap gives the memory back.
  if (body_.capacity() > kBodyKept) std::string().swap(body_);
  body_.clear();
  header_.clear();
  // The header, up to its empty line, which may come in pieces.
  for (;;) {
    const std::size_t before = header_.size();
    header_.append(buffer_.data() + start_, end_ - start_);
    // The four bytes may be split between pieces, so the search steps back three: with "\r\n\r" at
    // the end of the last piece and "\n" in this one, the match starts at before - 3.
    const std::size_t found =
        header_.find(kHeaderEnd, before < 3 ? 0 : before - 3);
    if (found != std::string::npos) {
      // Only this piece's share of the header is taken: with 20 bytes from before and a match at
      // 18, the header ends at 22 and start_ moves by 2.
      start_ += found + kHeaderEnd.size() - before;
      header_.resize(found);
      break;
    }
    start_ = end_;
    if (header_.size() > kMostHeaderBytes) return Outcome::kHeaderTooLong;
    if (!fill()) {
      if (failed_) return Outcome::kReadFailed;
      return header_.empty() ? Outcome::kEnd : Outcome::kEndWithin;
    }
  }
  // A header that ends within its last piece leaves the loop before the check there, so its length
  // is checked here too.
  if (header_.size() > kMostHeaderBytes) return Outcome::kHeaderTooLong;
  const std::optional<std::uint64_t> length = length_in(header_);
  if (!length) return Outcome::kNoLength;
  if (*length > kMostBodyBytes) {
    asked_ = *length;
    return Outcome::kBodyTooLarge;
  }
  body_.reserve(static_cast<std::size_t>(*length));
  while (body_.size() < *length) {
    if (start_ == end_ && !fill()) {
      return failed_ ? Outcome::kReadFailed : Outcome::kEndWithin;
    }
    // No more than the body still lacks; what follows is the next message's.
    const std::size_t take = std::min<std::size_t>(
        end_ - start_, static_cast<std::size_t>(*length) - body_.size());
    body_.append(buffer_.data() + start_, take);
    start_ += take;
  }
  return Outcome::kMessage;
}

std::string header_of(std::string_view body) {
  std::string header = "Content-Length: ";
  header += std::to_string(body.size());
  header += kHeaderEnd;
  return header;
}

std::string framed(std::string_view body) {
  std::string message = header_of(body);
  message += body;
  return message;
}

}  // namespace mkromcalls::server

#include "old_file/fresh_file.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "format/entry_name.h"
#include "format/include_format.h"
#include "format/include_writer.h"
#include "old_file/old_file_reader.h"

namespace mkromcalls {

namespace {

namespace format = include_format;

// What ends every block and the header: the last line's end, then the
// empty line. A block starts after it, with the entry's first lines; a
// fresh block holds no empty line anywhere else.
constexpr std::string_view kBlockEnd = format::kEntryEnd.view();

// Bytes kept ahead of the block being checked: more than the header or any
// one block, whose name appears four times and is at most kMaxNameLength.
constexpr std::size_t kLookahead = 4096;
static_assert(kLookahead > 4 * kMaxNameLength + 1024,
              "a fresh block fits in the bytes looked ahead");

// What one thread found of its share: whether the blocks in it are fresh,
// where the first of them starts and where the block after its share
// starts, so that the shares are seen to meet.
struct Share {
  Freshness found = Freshness::kNotFresh;
  std::uint64_t first = 0;
  std::uint64_t stop = 0;
};

// Reads the bytes of one share, a buffer at a time, keeping what the next
// block needs in view.
class ShareReader {
 public:
  ShareReader(const BytesAtOffsets& bytes, char* buffer, std::size_t capacity)
      : bytes_(bytes), buffer_(buffer), capacity_(capacity) {}

  // Starts at `offset`; false when the read failed.
  bool start(std::uint64_t offset) {
    offset_ = offset;
    at_ = end_ = buffer_;
    return fill();
  }
  // Keeps kLookahead bytes in view where the file has them; false when a
  // read failed.
  bool look_ahead() {
    if (static_cast<std::size_t>(end_ - at_) >= kLookahead || ended_) {
      return true;
    }
    const std::size_t kept = static_cast<std::size_t>(end_ - at_);
    std::memmove(buffer_, at_, kept);
    offset_ += static_cast<std::uint64_t>(at_ - buffer_);
    at_ = buffer_;
    end_ = buffer_ + kept;
    return fill();
  }

  const char* at() const { return at_; }
  const char* end() const { return end_; }
  void move_to(const char* at) { at_ = at; }
  std::uint64_t offset_of(const char* at) const {
    return offset_ + static_cast<std::uint64_t>(at - buffer_);
  }
  // True once the bytes in view reach the end of the file.
  bool ended() const { return ended_; }

 private:
  bool fill() {
    while (!ended_ && end_ < buffer_ + capacity_) {
      const std::uint64_t from = offset_of(end_);
      const std::ptrdiff_t got = bytes_.read_at(
          from, end_, static_cast<std::size_t>(buffer_ + capacity_ - end_));
      if (got < 0) return false;
      if (got == 0) {
        ended_ = true;
        break;
      }
      end_ += got;
    }
    return true;
  }

  const BytesAtOffsets& bytes_;
  char* const buffer_;
  const std::size_t capacity_;
  std::uint64_t offset_ = 0;  // of the buffer's first byte
  const char* at_ = nullptr;
  char* end_ = nullptr;
  bool ended_ = false;
};

// The length of the tool's header at the start of [at, end), the header it
// writes for the size it names; 0 when the bytes are not that header.
std::size_t header_size(const char* at, const char* end) {
  const std::string_view bytes(at, static_cast<std::size_t>(end - at));
  const std::size_t equate = bytes.find(format::kSizeEquate);
  if (equate == std::string_view::npos) return 0;
  const char* const digits = at + equate + format::kSizeEquate.size();
  std::int32_t size = 0;
  if (std::from_chars(digits, end, size).ec != std::errc()) return 0;
  const std::string header = header_text(size);
  return bytes.substr(0, header.size()) == header ? header.size() : 0;
}

// Moves the reader to the first block that starts in the bytes in view,
// after the block end before it, or to the end of the file where none
// starts before it; false when neither is in view.
bool find_block_start(ShareReader& reader) {
  const std::string_view start = format::kEntryStart.view();
  const char* at = reader.at();
  const char* const end = reader.end();
  for (;;) {
    const std::string_view rest(at, static_cast<std::size_t>(end - at));
    const std::size_t found = rest.find(kBlockEnd);
    if (found == std::string_view::npos) {
      if (!reader.ended()) return false;
      reader.move_to(end);
      return true;
    }
    const char* const block = at + found + kBlockEnd.size();
    if (rest.substr(found + kBlockEnd.size(), start.size()) == start) {
      reader.move_to(block);
      return true;
    }
    at = at + found + 1;
  }
}

// Checks the share from `begin` to `end` of the bytes: the header first in
// the first one, then fresh blocks, each share from its first block start
// to the first at or after its end; the last to the end of the file.
Share check_share(const BytesAtOffsets& bytes, std::uint64_t begin,
                  std::uint64_t end, bool last, char* buffer,
                  std::size_t capacity) {
  Share share;
  ShareReader reader(bytes, buffer, capacity);
  // Back by the block end before it: a block may start right at `begin`.
  const std::uint64_t from = begin == 0 ? 0 : begin - kBlockEnd.size();
  if (!reader.start(from)) {
    share.found = Freshness::kReadFailed;
    return share;
  }
  if (begin == 0) {
    const std::size_t header = header_size(reader.at(), reader.end());
    if (header == 0) return share;
    reader.move_to(reader.at() + header);
  } else if (!find_block_start(reader)) {
    return share;
  }
  share.first = reader.offset_of(reader.at());
  WholeBlock block;
  for (;;) {
    if (!reader.look_ahead()) {
      share.found = Freshness::kReadFailed;
      return share;
    }
    const std::uint64_t offset = reader.offset_of(reader.at());
    if (last ? reader.ended() && reader.at() == reader.end() : offset >= end) {
      share.stop = offset;
      share.found = Freshness::kFresh;
      return share;
    }
    if (!fresh_block_at(reader.at(), reader.end(), block)) return share;
    reader.move_to(block.end);
  }
}

}  // namespace

Freshness check_fresh(const BytesAtOffsets& bytes,
                      const FreshCheckPieces& pieces) {
  const std::uint64_t size = bytes.size();
  const std::uint64_t most_shares = std::max<std::uint64_t>(
      1, size / std::max<std::uint64_t>(1, pieces.least_share));
  const unsigned threads = std::max(1u, pieces.most_threads);
  const std::size_t count =
      static_cast<std::size_t>(std::min<std::uint64_t>(threads, most_shares));
  const std::size_t capacity = std::max(pieces.buffer, 2 * kLookahead);
  // All memory is had here, before any thread starts.
  const std::unique_ptr<char[]> buffers(new char[count * capacity]);
  std::vector<Share> shares(count);
  const auto check = [&](std::size_t share) {
    const std::uint64_t begin = size / count * share;
    const std::uint64_t end =
        share + 1 == count ? size : size / count * (share + 1);
    shares[share] = check_share(bytes, begin, end, share + 1 == count,
                                buffers.get() + share * capacity, capacity);
  };
  std::vector<std::thread> helpers;
  helpers.reserve(count - 1);
  for (std::size_t share = 1; share < count; ++share) {
    try {
      helpers.emplace_back(check, share);
    } catch (const std::exception&) {
      // No thread to be had (std::system_error), or no memory for its state
      // (std::bad_alloc): this one checks the share itself.
      check(share);
    }
  }
  const auto join = [&helpers] {
    for (std::thread& helper : helpers) helper.join();
  };
  try {
    check(0);  // the header's, which alone allocates
  } catch (...) {
    join();
    throw;
  }
  join();
  for (std::size_t share = 0; share < count; ++share) {
    if (shares[share].found != Freshness::kFresh) return shares[share].found;
    if (share > 0 && shares[share].first != shares[share - 1].stop) {
      return Freshness::kNotFresh;
    }
  }
  // The last share is read to the end of the file, whatever its size was.
  return Freshness::kFresh;
}

}  // namespace mkromcalls

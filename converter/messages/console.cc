#include "messages/console.h"

#include <algorithm>
#include <cstdio>

#include "format/crlf.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace mkromcalls {

namespace {

// Unbuffered, so that each message is shown at once ("Processing..." comes
// before a long conversion) and no buffer is set up for a few lines; in
// binary mode on Windows, where a text-mode stream would turn each CR LF
// into CR CR LF.
bool prepare_standard_output() {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  return true;
}

bool write_out(std::string_view bytes) {
  static const bool prepared = prepare_standard_output();
  (void)prepared;
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

std::string_view message_line_end = "\r\n";

// Bytes gathered on the stack for one write, their LFs made the line end
// set: a message is printed with nothing allocated.
class Translated {
 public:
  ~Translated() { flush(); }
  void add(std::string_view text) {
    if (message_line_end == "\n") {
      flush();
      write_out(text);
      return;
    }
    for (const char byte : text) {
      if (used_ + message_line_end.size() > buffer_.size()) flush();
      if (byte == '\n') {
        for (const char end : message_line_end) buffer_[used_++] = end;
      } else {
        buffer_[used_++] = byte;
      }
    }
  }
  void flush() {
    if (used_ > 0) write_out({buffer_.data(), used_});
    used_ = 0;
  }

 private:
  std::array<char, 4096> buffer_;
  std::size_t used_ = 0;
};

}  // namespace

void set_message_line_ends(MessageLineEnds line_ends) {
  message_line_end =
      line_ends == MessageLineEnds::kCrLf ? "\r\n" : platform_line_end();
}

std::string_view platform_line_end() { return kPlatformLineEnd; }

void print_message(std::string_view message) {
  Translated out;
  out.add(message);
}

void print_message(const messages::NamingMessage& message) {
  Translated out;
  for (const std::string_view piece : message) out.add(piece);
}

bool write_protocol(std::string_view bytes) {
  return write_out(bytes) && std::fflush(stdout) == 0;
}

void print_error(std::string_view message) {
  // Standard error stays in text mode: on Windows its LFs end as CR LF.
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fflush(stderr);
}

void PrintedInBlocks::print(std::string_view piece) {
  if (piece.size() > block_.size() - used_) flush();
  if (piece.size() >= block_.size()) {
    write_out(piece);
    return;
  }
  std::copy(piece.begin(), piece.end(), block_.begin() + used_);
  used_ += piece.size();
}

void PrintedInBlocks::flush() {
  if (used_ > 0) write_out({block_.data(), used_});
  used_ = 0;
}

}  // namespace mkromcalls

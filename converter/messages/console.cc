#include "messages/console.h"

#include <algorithm>
#include <cstdio>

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

}  // namespace

void print_message(std::string_view message) {
  static const bool prepared = prepare_standard_output();
  (void)prepared;
  std::fwrite(message.data(), 1, message.size(), stdout);
}

void print_message(const messages::NamingMessage& message) {
  for (const std::string_view piece : message) print_message(piece);
}

void PrintedInBlocks::print(std::string_view piece) {
  if (piece.size() > block_.size() - used_) flush();
  if (piece.size() >= block_.size()) {
    print_message(piece);
    return;
  }
  std::copy(piece.begin(), piece.end(), block_.begin() + used_);
  used_ += piece.size();
}

void PrintedInBlocks::flush() {
  if (used_ > 0) print_message({block_.data(), used_});
  used_ = 0;
}

}  // namespace mkromcalls

// Standard output, the one place where the tool talks to its user.
#ifndef MKROMCALLS_MESSAGES_CONSOLE_H_
#define MKROMCALLS_MESSAGES_CONSOLE_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "messages/messages.h"

namespace mkromcalls {

/// Writes a message, whose line ends are already CR LF, to standard output
/// as it is, with no text-mode translation on any platform.
void print_message(std::string_view message);
/// The same for a message made of pieces, with nothing allocated.
void print_message(const messages::NamingMessage& message);

/// Gathers the pieces of one long text (a diff) into blocks, each printed
/// with one write, with nothing allocated; what is left is printed when it
/// goes.
class PrintedInBlocks {
 public:
  PrintedInBlocks() = default;
  PrintedInBlocks(const PrintedInBlocks&) = delete;
  PrintedInBlocks& operator=(const PrintedInBlocks&) = delete;
  ~PrintedInBlocks() { flush(); }

  /// Adds `piece` to the text.
  void print(std::string_view piece);
  /// Prints what was gathered.
  void flush();

 private:
  std::array<char, std::size_t{64} * 1024> block_;
  std::size_t used_ = 0;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_MESSAGES_CONSOLE_H_

// Standard output, the one place where the tool talks to its user, and
// where the language server speaks its protocol; and standard error, where
// the server says why it ends, its output being the protocol's.
#ifndef MKROMCALLS_MESSAGES_CONSOLE_H_
#define MKROMCALLS_MESSAGES_CONSOLE_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "messages/messages.h"

namespace mkromcalls {

/// How the lines of the messages end on standard output.
enum class MessageLineEnds {
  kCrLf,      ///< CR LF on every platform, as the plain run prints them
  kPlatform,  ///< as the platform's text does: LF, or CR LF on Windows
};
/// Sets the line ends of every message printed from now on; CR LF until
/// it is called.
void set_message_line_ends(MessageLineEnds line_ends);
/// The line end of the platform's own text.
std::string_view platform_line_end();

/// Writes a message, whose lines end in LF, to standard output with the
/// line ends set, and nothing else translated, on any platform.
void print_message(std::string_view message);
/// The same for a message made of pieces, with nothing allocated.
void print_message(const messages::NamingMessage& message);

/// Writes `bytes` to standard output as they are, at once: a message of
/// the language server's protocol. False when they could not all be
/// written (the client has gone).
bool write_protocol(std::string_view bytes);

/// Writes a message, whose lines end in LF, to standard error with the
/// platform's line ends.
void print_error(std::string_view message);

/// Gathers the pieces of one long text (a diff) into blocks, each printed
/// as it is, with one write, with nothing allocated; what is left is
/// printed when it goes.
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

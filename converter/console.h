// Standard output, the one place where the tool talks to its user.
#ifndef MKROMCALLS_CONSOLE_H_
#define MKROMCALLS_CONSOLE_H_

#include <string_view>

#include "messages.h"

namespace mkromcalls {

/// Writes a message, whose line ends are already CR LF, to standard output
/// as it is, with no text-mode translation on any platform.
void print_message(std::string_view message);
/// The same for a message made of pieces, with nothing allocated.
void print_message(const messages::NamingMessage& message);

}  // namespace mkromcalls

#endif  // MKROMCALLS_CONSOLE_H_

#include <unistd.h>

#include <cerrno>

#include "files/standard_input.h"

namespace mkromcalls {

StandardInput::StandardInput() = default;

std::ptrdiff_t StandardInput::read(char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, capacity);
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

}  // namespace mkromcalls

#include <fcntl.h>
#include <io.h>

#include <climits>
#include <cstdio>

#include "files/standard_input.h"

namespace mkromcalls {

StandardInput::StandardInput() { _setmode(_fileno(stdin), _O_BINARY); }

std::ptrdiff_t StandardInput::read(char* buffer, std::size_t capacity) {
  // The C runtime's low-level read returns what a pipe holds, as read(2)
  // does, where fread would wait to fill the whole buffer.
  const unsigned int most =
      capacity > INT_MAX ? INT_MAX : static_cast<unsigned int>(capacity);
  const int got = _read(_fileno(stdin), buffer, most);
  return got < 0 ? -1 : got;
}

}  // namespace mkromcalls

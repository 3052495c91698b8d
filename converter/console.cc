#include "console.h"

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace mkromcalls {

void print_message(std::string_view message) {
#ifdef _WIN32
  // A text-mode console stream would turn each CR LF into CR CR LF.
  static const int binary_mode = _setmode(_fileno(stdout), _O_BINARY);
  (void)binary_mode;
#endif
  std::fwrite(message.data(), 1, message.size(), stdout);
  // Shown at once: "Processing..." comes before a long conversion.
  std::fflush(stdout);
}

}  // namespace mkromcalls

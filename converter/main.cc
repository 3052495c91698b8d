#include <cstddef>

#include "run.h"

// The environment is ignored: the tool works on the current directory only.
int main(int argc, char** argv) {
  // The program's own name, when there is one, is not an argument.
  const char* const* const arguments = argc > 0 ? argv + 1 : argv;
  const auto count = static_cast<std::size_t>(argc > 0 ? argc - 1 : 0);
  return mkromcalls::run_tool({arguments, count});
}

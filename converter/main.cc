// The program: guards the writes, reads the options, and answers --help,
// --version or an unknown option without touching a file, or starts the
// run they ask for. The environment is ignored: the tool works on the
// current directory only.
#include <cstddef>
#include <span>

#include "console.h"
#include "keeping_run.h"
#include "messages.h"
#include "options.h"
#include "run.h"
#include "write_guards.h"

namespace {

// The status of a command line that asks for nothing the tool does, as
// command-line tools give it.
constexpr int kUsageError = 2;

int run_tool(std::span<const char* const> arguments) {
  using mkromcalls::Invocation;
  mkromcalls::guard_writes();
  const Invocation invocation = mkromcalls::parse_arguments(arguments);
  switch (invocation.command) {
    case Invocation::Command::kHelp:
      mkromcalls::print_message(mkromcalls::help_text());
      return 0;
    case Invocation::Command::kVersion:
      mkromcalls::print_message(mkromcalls::version_text());
      return 0;
    case Invocation::Command::kUnknownOption:
      mkromcalls::print_message(
          mkromcalls::messages::unknown_option(invocation.unknown_option));
      return kUsageError;
    case Invocation::Command::kKeepNotes:
      return mkromcalls::run_converter_keeping_notes(invocation.quiet);
    case Invocation::Command::kCheck:
      return mkromcalls::run_check(invocation.diff, invocation.quiet);
    case Invocation::Command::kConvert:
      break;
  }
  return mkromcalls::run_converter(invocation.quiet);
}

}  // namespace

int main(int argc, char** argv) {
  // The program's own name, when there is one, is not an argument.
  const char* const* const arguments = argc > 0 ? argv + 1 : argv;
  const auto count = static_cast<std::size_t>(argc > 0 ? argc - 1 : 0);
  return run_tool({arguments, count});
}

// The command line: which of the tool's commands the arguments ask for, and
// the texts that --help and --version answer with.
#ifndef MKROMCALLS_OPTIONS_H_
#define MKROMCALLS_OPTIONS_H_

#include <span>
#include <string>
#include <string_view>

namespace mkromcalls {

/// What a command line asks the tool to do.
struct Invocation {
  enum class Command {
    kConvert,        ///< the plain run: exec.inc into romcalls.h
    kKeepNotes,      ///< the same, keeping the notes of the old romcalls.h
    kCheck,          ///< tell whether kKeepNotes would change romcalls.h
                     ///< (and, with `diff`, show how)
    kHelp,           ///< print the usage text, touch no file
    kVersion,        ///< print the version and credit, touch no file
    kUnknownOption,  ///< refuse `unknown_option`, touch no file
  };
  Command command = Command::kConvert;
  /// The first argument that looks like an option and is none, as given.
  std::string_view unknown_option;
  /// --diff: the check also shows the change (the command is kCheck).
  bool diff = false;
  /// -q, --quiet: only ERROR messages (and the diff) are printed.
  bool quiet = false;
};

/// Reads the arguments that follow the program's name. Words (anything not
/// beginning with '-', and a lone "-") are ignored. An unknown option
/// anywhere refuses the whole line; otherwise the first of --help, -h and
/// --version decides; otherwise --check, when it is among the arguments;
/// otherwise the line asks for the conversion, keeping notes when
/// --keep-notes is among the arguments. --diff asks for the check too, and
/// -q or --quiet applies to whichever run is asked for.
Invocation parse_arguments(std::span<const char* const> arguments);

/// The usage text, every line ending in CR LF.
std::string_view help_text();

/// The version line and the credit line this build writes into romcalls.h,
/// each ending in CR LF.
std::string version_text();

}  // namespace mkromcalls

#endif  // MKROMCALLS_OPTIONS_H_

/*
 * Turns the command line into one Invocation and supplies the two texts that are printed without
 * touching a file. The parser passes over the arguments once, from left to right, and lets later
 * options change the command until --help, -h or --version settles it. Even then it reads on,
 * since an unknown option further along still refuses the line. The fixed texts are built as
 * constants whose line ends are already CR LF, and only the version text is assembled at run time.
 */
#include "options.h"

#include "crlf.h"
#include "include_writer.h"
#include "version.h"

namespace mkromcalls {

namespace {

// clang-format off
constexpr auto kHelpText = crlf(
    "Usage: mkromcalls [OPTION]...\n"
    "\n"
    "Reads exec.inc, the list of a TI-92+ ROM's entry points, in the current\n"
    "folder and writes romcalls.h, an include file for the assembler, with a\n"
    "comment block to fill in and three equates for every entry. Over a\n"
    "romcalls.h that holds notes, it first keeps a copy of it in romcalls.h~.\n"
    "\n"
    "Options:\n"
    "      --keep-notes  convert as usual, but keep what was written by hand\n"
    "                    in the comment blocks of the existing romcalls.h:\n"
    "                    each entry's notes go to its new block, those of\n"
    "                    entries no longer in exec.inc to the end; the old\n"
    "                    file is replaced only once the new one is complete,\n"
    "                    and left alone when nothing in it would change;\n"
    "                    then say what the new exec.inc changed\n"
    "      --check       say whether --keep-notes would change romcalls.h,\n"
    "                    and what exec.inc changed; no file is written\n"
    "      --diff        check, and show the change as a unified diff of\n"
    "                    romcalls.h against the version --keep-notes would\n"
    "                    write; no file is written\n"
    "  -q, --quiet       print nothing but ERROR messages (and the diff);\n"
    "                    without another option, the conversion prints\n"
    "                    only those and where a copy of notes was kept\n"
    "  -h, --help        show this text; no file is read or written\n"
    "      --version     show the version and the credit line that this\n"
    "                    build writes into romcalls.h; no file is read or\n"
    "                    written\n"
    "\n"
    "Arguments that do not begin with '-', and a lone '-', are ignored. An\n"
    "unknown option is refused, and then no file is read or written.\n"
    "\n"
    "Exit status: 0 for the conversion, --help and --version; with\n"
    "--keep-notes, 0 when romcalls.h is the new version and 1 after an\n"
    "ERROR; with --check, 0 when romcalls.h is up to date, 1 when\n"
    "--keep-notes would change it, 2 when it cannot tell; 2 for an unknown\n"
    "option.\n"
    "\n"
    "Full documentation: man mkromcalls\n");
// clang-format on

constexpr auto kVersionLine = crlf("mkromcalls " MKROMCALLS_VERSION "\n");
// Ends the credit line in version_text, which comes from credit_line() without a line end of its
// own.
constexpr auto kLineEnd = crlf("\n");

// The size is tested first because front() on an empty view is undefined. An empty argument and
// "-" are thus words, while "--" counts as an option and ends up refused as unknown.
bool is_option(std::string_view argument) {
  return argument.size() > 1 && argument.front() == '-';
}

}  // namespace

Invocation parse_arguments(std::span<const char* const> arguments) {
  Invocation invocation;
  // Set once --help, -h or --version is met; from then on the command is fixed unless an unknown
  // option turns up.
  bool decided = false;
  for (const char* const argument : arguments) {
    const std::string_view word(argument);
    if (!is_option(word)) continue;
    if (word == "--help" || word == "-h") {
      if (!decided) invocation.command = Invocation::Command::kHelp;
      decided = true;
    } else if (word == "--version") {
      if (!decided) invocation.command = Invocation::Command::kVersion;
      decided = true;
    } else if (word == "--keep-notes") {
      // Keeps the check in force whichever way round the two stand: "--check --keep-notes" stops
      // here with kCheck, and "--keep-notes --check" has kKeepNotes overwritten in the next
      // branch.
      if (!decided && invocation.command != Invocation::Command::kCheck) {
        invocation.command = Invocation::Command::kKeepNotes;
      }
    } else if (word == "--check") {
      if (!decided) invocation.command = Invocation::Command::kCheck;
    } else if (word == "--diff") {
      // A check that also shows the change.
      invocation.diff = true;
      // After "--help" the command stays kHelp although diff is set, so diff matters only together
      // with kCheck.
      if (!decided) invocation.command = Invocation::Command::kCheck;
    } else if (word == "--quiet" || word == "-q") {
      invocation.quiet = true;
    } else {
      // A mistyped option must never lead to a conversion: it is refused
      // wherever it stands.
      return {Invocation::Command::kUnknownOption, word};
    }
  }
  // With no option that picks a command, this is still the default, kConvert.
  return invocation;
}

std::string_view help_text() { return kHelpText.view(); }

// Returns a string of its own, since the two lines have to be joined.
std::string version_text() {
  std::string text(kVersionLine.view());
  text += credit_line();
  text += kLineEnd.view();
  return text;
}

}  // namespace mkromcalls

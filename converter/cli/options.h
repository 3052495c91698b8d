// The command line: which of the tool's commands the arguments ask for,
// with what, or what is wrong with them.
#ifndef MKROMCALLS_CLI_OPTIONS_H_
#define MKROMCALLS_CLI_OPTIONS_H_

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace mkromcalls {

/// What a command line asks the tool to do.
struct Invocation {
  enum class Command {
    kConvert,         ///< the plain run: exec.inc into romcalls.h
    kKeepNotes,       ///< the same, keeping the notes of the old romcalls.h
    kCheck,           ///< tell whether kKeepNotes would change romcalls.h
                      ///< (and, with `diff`, show how)
    kStats,           ///< count the entries that have notes, write nothing
    kShow,            ///< print the block of `show_name`, write nothing
    kReference,       ///< write the page of the notes to `reference_path`
    kLanguageServer,  ///< speak the Language Server Protocol on stdin/out
    kHelp,            ///< print the usage text, touch no file
    kVersion,         ///< print the version and credit, touch no file
    kUsageError,      ///< refuse the line as `error` says, touch no file
  };
  /// What is wrong with a line that asks for kUsageError.
  enum class Error {
    kNone,
    kUnknownOption,  ///< `problem` begins with '-' and is no option
    kMissingValue,   ///< the option `problem` needs a value after it
    kBadContext,     ///< `problem`, the value of -U, is no number of lines
    kWord,           ///< `problem`, no option, given to a run that
                     ///< takes no file names
    kBadRename,      ///< `problem`, the value of --renamed, is not OLD=NEW
    kRenamedTwice,   ///< `problem`, a name, is in two values of --renamed
    kGivenTwice,     ///< `problem`, an option, may be given once
    kNotWithRun,     ///< `problem`, an option, goes with another run
    kNoNameToShow,   ///< `problem`, the value of --show, is a prefix alone
    kBadPageName,    ///< `problem`, the value of --reference, ends in no
                     ///< page's ending
  };
  /// An entry's new name, and the old one whose notes it takes.
  struct Rename {
    std::string_view old_name;
    std::string_view new_name;
  };
  Command command = Command::kConvert;
  Error error = Error::kNone;
  /// The argument that `error` is about, as given.
  std::string_view problem;
  /// The folders of -C and --directory, in order, each entered from the
  /// one before.
  std::vector<std::string_view> folders;
  /// --diff: the check also shows the change (the command is kCheck).
  bool diff = false;
  /// -U N, --unified=N: the lines of context the diff shows around its
  /// changes (asks for the diff).
  std::size_t context = 3;
  /// -q, --quiet: only ERROR messages (and the diff) are printed.
  bool quiet = false;
  /// --renamed OLD=NEW, in order (kKeepNotes and kCheck).
  std::vector<Rename> renames;
  /// --notes-from FILE: the other include file to take notes from, when
  /// `notes_from_given` (kKeepNotes and kCheck).
  std::string_view notes_from;
  bool notes_from_given = false;
  /// --show NAME: the entry whose block kShow prints.
  std::string_view show_name;
  /// --reference FILE: the page kReference writes.
  std::string_view reference_path;
};

/// Reads the arguments that follow the program's name. A usage error
/// anywhere (an unknown option, an option without its value) refuses the
/// whole line; otherwise the first of --help, -h and --version decides;
/// otherwise --show, --stats, --reference or --language-server asks for a
/// run of its own,
/// which no other of the runs' options may join; otherwise --check or
/// --diff asks for the check; otherwise --keep-notes for the run that keeps
/// notes, and the plain run without any of them. --renamed and --notes-from
/// go with the check and the run that keeps notes; --notes-from and --show
/// are given once, and no name is in two values of --renamed; --reference
/// is given once, with a name that ends in .html, .htm or .md.
/// Words (anything not beginning with '-', and a lone "-") are ignored by
/// the plain run, as they always were, and refused by every other run.
/// -q or --quiet applies to whichever run is asked for. -U N or
/// --unified=N asks for the diff with N lines of context; N is a decimal
/// number of at most nine digits.
Invocation parse_arguments(std::span<const char* const> arguments);

}  // namespace mkromcalls

#endif  // MKROMCALLS_CLI_OPTIONS_H_

/*
 * Feeds literal command lines to parse_arguments and compares the Invocation that comes back. A
 * table covers which command or refusal a line leads to and the folders it collects; two further
 * tests read the switches and values that the table leaves out. Parsing looks at the argument text
 * alone, so the paths named here need not exist. The views in an Invocation point into the
 * arguments, here string literals, so they stay valid after the vectors of pointers are gone.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mkromcalls {
namespace {

using Command = Invocation::Command;
using Error = Invocation::Error;

// One command line and what it must parse to. The members from `error` on have defaults, so a row
// that stops after `command` expects no error, an empty problem and no folders.
struct ArgumentsCase {
  const char* behaviour;
  // The arguments without the program's name, which main strips before parsing. No pointer may be
  // null, since the parser builds a string_view from it. An empty list is valid and gives the
  // plain run.
  std::vector<const char*> arguments;
  // The command left after precedence is settled, not the first one written: --keep-notes before
  // --check still gives kCheck, because the parser tests `check` first.
  Command command;
  // Refusals found while the arguments are read come before those found after the loop. So --help
  // followed by a bare -C is kMissingValue, while --show=A --stats --help is kHelp: the clash of
  // two runs is looked for after help has been decided.
  Error error = Error::kNone;
  // Its form depends on the error. An unknown option is quoted whole, as "--help=all"; a bad value
  // stands without its option, as "AB"; a clash between runs gives the long name, so -U 5 beside
  // --show is reported as "--unified".
  std::string problem{};
  // Read for accepted lines alone; a value set in a refusal row would go unchecked.
  std::vector<std::string> folders = {};
};

// clang-format off
const ArgumentsCase kArgumentsCases[] = {
    {"no arguments", {}, Command::kConvert},
    {"the plain run passes over words", {"exec.inc", "other.h", "-"}, Command::kConvert},
    {"long help", {"--help"}, Command::kHelp},
    {"short help", {"-h"}, Command::kHelp},
    {"version", {"--version"}, Command::kVersion},
    {"option after a word", {"exec.inc", "--version"}, Command::kVersion},
    {"first of help and version decides", {"--version", "--help"}, Command::kVersion},
    {"first of help and version decides, other way", {"-h", "--version"}, Command::kHelp},
    {"help takes words beside it", {"--keep-notes", "x", "--help"}, Command::kHelp},
    {"unknown option", {"-o"}, Command::kUsageError, Error::kUnknownOption, "-o"},
    {"unknown option after help", {"--help", "--hlep"}, Command::kUsageError, Error::kUnknownOption, "--hlep"},
    {"first unknown option is named", {"--x", "--y"}, Command::kUsageError, Error::kUnknownOption, "--x"},
    {"no abbreviations", {"--vers"}, Command::kUsageError, Error::kUnknownOption, "--vers"},
    {"no value attached", {"--help=all"}, Command::kUsageError, Error::kUnknownOption, "--help=all"},
    {"double dash is an option too", {"--"}, Command::kUsageError, Error::kUnknownOption, "--"},
    {"combined short options are unknown", {"-hv"}, Command::kUsageError, Error::kUnknownOption, "-hv"},
    {"keep notes", {"--keep-notes"}, Command::kKeepNotes},
    {"check", {"--check"}, Command::kCheck},
    {"diff checks", {"--diff"}, Command::kCheck},
    {"check before --keep-notes writes nothing", {"--check", "--keep-notes"}, Command::kCheck},
    {"check after --keep-notes writes nothing", {"--keep-notes", "--check"}, Command::kCheck},
    {"help before check", {"--help", "--check"}, Command::kHelp},
    {"version after check", {"--check", "--version"}, Command::kVersion},
    {"unknown option beside check", {"--check", "--chek"}, Command::kUsageError, Error::kUnknownOption, "--chek"},
    {"a path given to --keep-notes is refused", {"--keep-notes", "../newrom/exec.inc"}, Command::kUsageError, Error::kWord, "../newrom/exec.inc"},
    {"a word before --check is refused", {"exec.inc", "--check"}, Command::kUsageError, Error::kWord, "exec.inc"},
    {"a lone dash is a word to --diff", {"--diff", "-"}, Command::kUsageError, Error::kWord, "-"},
    {"an empty word is a word", {"--keep-notes", ""}, Command::kUsageError, Error::kWord, ""},
    {"-C and its folder", {"-C", "rom", "--keep-notes"}, Command::kKeepNotes, Error::kNone, "", {"rom"}},
    {"-C with the folder attached", {"-Crom"}, Command::kConvert, Error::kNone, "", {"rom"}},
    {"--directory=", {"--directory=a b", "--check"}, Command::kCheck, Error::kNone, "", {"a b"}},
    {"--directory and its folder", {"--directory", "rom", "--check"}, Command::kCheck, Error::kNone, "", {"rom"}},
    {"the folder may begin with a dash", {"-C", "-rom", "--check"}, Command::kCheck, Error::kNone, "", {"-rom"}},
    {"several folders, in order", {"-C", "a", "-C", "b"}, Command::kConvert, Error::kNone, "", {"a", "b"}},
    {"-C last has no folder", {"--keep-notes", "-C"}, Command::kUsageError, Error::kMissingValue, "-C"},
    {"--directory last has no folder", {"--directory"}, Command::kUsageError, Error::kMissingValue, "--directory"},
    {"a missing value refuses even help", {"--help", "-C"}, Command::kUsageError, Error::kMissingValue, "-C"},
    {"quiet", {"-q", "--keep-notes"}, Command::kKeepNotes},
    {"renames with the check", {"--check", "--renamed", "A=B", "--renamed=C=D"}, Command::kCheck},
    {"renames with --keep-notes", {"--renamed=A=B", "--keep-notes"}, Command::kKeepNotes},
    {"--renamed without =", {"--keep-notes", "--renamed", "AB"}, Command::kUsageError, Error::kBadRename, "AB"},
    {"--renamed without an old name", {"--keep-notes", "--renamed", "=B"}, Command::kUsageError, Error::kBadRename, "=B"},
    {"--renamed with two =", {"--keep-notes", "--renamed", "A=B=C"}, Command::kUsageError, Error::kBadRename, "A=B=C"},
    {"a name renamed twice", {"--check", "--renamed", "A=B", "--renamed", "A=C"}, Command::kUsageError, Error::kRenamedTwice, "A"},
    {"a new name that is renamed on", {"--check", "--renamed", "A=B", "--renamed", "B=C"}, Command::kUsageError, Error::kRenamedTwice, "B"},
    {"a name renamed to itself", {"--check", "--renamed", "A=A"}, Command::kUsageError, Error::kRenamedTwice, "A"},
    {"--renamed needs a run that keeps notes", {"--renamed", "A=B"}, Command::kUsageError, Error::kNotWithRun, "--renamed"},
    {"--notes-from with --diff", {"--diff", "--notes-from", "other/romcalls.h"}, Command::kCheck},
    {"--notes-from needs a run that keeps notes", {"--notes-from=a.h"}, Command::kUsageError, Error::kNotWithRun, "--notes-from"},
    {"--notes-from once", {"--check", "--notes-from=a.h", "--notes-from=a.h"}, Command::kUsageError, Error::kGivenTwice, "--notes-from"},
    {"stats", {"--stats"}, Command::kStats},
    {"stats with -C", {"-C", "rom", "--stats"}, Command::kStats, Error::kNone, "", {"rom"}},
    {"stats with --check", {"--stats", "--check"}, Command::kUsageError, Error::kNotWithRun, "--check"},
    {"stats with a rename", {"--renamed=A=B", "--stats"}, Command::kUsageError, Error::kNotWithRun, "--renamed"},
    {"stats refuses words", {"--stats", "romcalls.h"}, Command::kUsageError, Error::kWord, "romcalls.h"},
    {"show", {"--show", "doorsos::DrawStr"}, Command::kShow},
    {"show and stats", {"--show=A", "--stats"}, Command::kUsageError, Error::kNotWithRun, "--stats"},
    {"show with -U", {"--show=A", "-U", "5"}, Command::kUsageError, Error::kNotWithRun, "--unified"},
    {"show once", {"--show=A", "--show=B"}, Command::kUsageError, Error::kGivenTwice, "--show"},
    {"help beside show", {"--show=A", "--stats", "--help"}, Command::kHelp},
    {"reference", {"--reference", "reference.html"}, Command::kReference},
    {"reference, attached", {"-C", "rom", "--reference=notes.MD"}, Command::kReference, Error::kNone, "", {"rom"}},
    {"reference needs its file", {"--reference"}, Command::kUsageError, Error::kMissingValue, "--reference"},
    {"reference to another ending", {"--reference", "notes.txt"}, Command::kUsageError, Error::kBadPageName, "notes.txt"},
    {"reference to an ending alone", {"--reference", ".html"}, Command::kUsageError, Error::kBadPageName, ".html"},
    {"reference without an ending", {"--reference=html"}, Command::kUsageError, Error::kBadPageName, "html"},
    {"reference once", {"--reference=a.html", "--reference=b.md"}, Command::kUsageError, Error::kGivenTwice, "--reference"},
    {"reference and stats", {"--reference=a.html", "--stats"}, Command::kUsageError, Error::kNotWithRun, "--stats"},
    {"show and reference", {"--show=A", "--reference=a.html"}, Command::kUsageError, Error::kNotWithRun, "--reference"},
    {"reference with --keep-notes", {"--keep-notes", "--reference=a.html"}, Command::kUsageError, Error::kNotWithRun, "--keep-notes"},
    {"reference with a rename", {"--reference=a.html", "--renamed=A=B"}, Command::kUsageError, Error::kNotWithRun, "--renamed"},
    {"reference refuses words", {"--reference=a.html", "romcalls.h"}, Command::kUsageError, Error::kWord, "romcalls.h"},
    {"language server", {"--language-server"}, Command::kLanguageServer},
    {"language server in a folder", {"-C", "rom", "--language-server"}, Command::kLanguageServer, Error::kNone, "", {"rom"}},
    {"language server and stats", {"--language-server", "--stats"}, Command::kUsageError, Error::kNotWithRun, "--stats"},
    {"language server with --check", {"--check", "--language-server"}, Command::kUsageError, Error::kNotWithRun, "--check"},
    {"language server refuses words", {"--language-server", "romcalls.h"}, Command::kUsageError, Error::kWord, "romcalls.h"},
    {"help beside the language server", {"--language-server", "--help"}, Command::kHelp},
};
// clang-format on

TEST(Options, EachLineAsksForOneCommand) {
  for (const ArgumentsCase& row : kArgumentsCases) {
    // The rows share one test, so this label, added to failures until the iteration ends, is what
    // tells which row failed.
    SCOPED_TRACE(row.behaviour);
    const Invocation invocation = parse_arguments(row.arguments);
    // EXPECT rather than ASSERT: a failing row does not keep the later rows from running.
    EXPECT_EQ(invocation.command, row.command);
    EXPECT_EQ(invocation.error, row.error);
    // Compares text, so an unset problem equals "". In the row with an empty word the expected
    // problem is "" too, and there kWord is what shows that the word was noticed.
    EXPECT_EQ(invocation.problem, row.problem);
    // A refusal is built from a fresh Invocation, so folders read before the error are dropped and
    // there is nothing to compare.
    if (row.command != Command::kUsageError) {
      // The parser keeps string_views; they are copied into strings so that both sides are vectors
      // of the same type.
      EXPECT_EQ(std::vector<std::string>(invocation.folders.begin(),
                                         invocation.folders.end()),
                row.folders);
    }
  }
}

// --diff must select the check by itself, without --check on the line, and --quiet must leave the
// choice of command alone.
TEST(Options, QuietAndDiffGoWithTheRun) {
  const std::vector<const char*> arguments = {"--diff", "--quiet"};
  const Invocation invocation = parse_arguments(arguments);
  EXPECT_EQ(invocation.command, Command::kCheck);
  EXPECT_TRUE(invocation.diff);
  EXPECT_TRUE(invocation.quiet);
  const std::vector<const char*> check = {"--check"};
  // A plain --check must not turn the diff on: both options end in kCheck, so this flag is what
  // separates them.
  EXPECT_FALSE(parse_arguments(check).diff);
  EXPECT_FALSE(parse_arguments(check).quiet);
}

TEST(Options, RenamesNotesFromAndShowCarryTheirValues) {
  // Mixes both ways of giving a value. "--renamed=Old=New" is cut twice: at its first '=' into the
  // option and "Old=New", then at the remaining '=' into the two names.
  const std::vector<const char*> arguments = {
      "--keep-notes",      "--renamed",    "Entry_5=Renamed_5",
      "--renamed=Old=New", "--notes-from", "../colleague/romcalls.h"};
  const Invocation invocation = parse_arguments(arguments);
  // Stops here on a refusal, which would carry none of the values read below.
  ASSERT_EQ(invocation.command, Command::kKeepNotes);
  // Must be an ASSERT: indexing a shorter vector below would be undefined behaviour.
  ASSERT_EQ(invocation.renames.size(), 2u);
  // Renames keep the order of the command line, whichever way their values were attached.
  EXPECT_EQ(invocation.renames[0].old_name, "Entry_5");
  EXPECT_EQ(invocation.renames[0].new_name, "Renamed_5");
  EXPECT_EQ(invocation.renames[1].old_name, "Old");
  EXPECT_EQ(invocation.renames[1].new_name, "New");
  EXPECT_EQ(invocation.notes_from, "../colleague/romcalls.h");
  // An empty file name is given all the same, and refused when opened.
  const std::vector<const char*> empty = {"--check", "--notes-from="};
  // The '=' itself marks the value as attached, so the parser does not ask for a next argument.
  // The name is then empty, just as when the option is absent, and the flag alone tells the two
  // apart.
  EXPECT_TRUE(parse_arguments(empty).notes_from_given);
  const std::vector<const char*> none = {"--check"};
  EXPECT_FALSE(parse_arguments(none).notes_from_given);
  const std::vector<const char*> show = {"--show=tios::DrawStr"};
  // The prefix stays in the name. The parser strips it just to check that something is left, then
  // stores the value as given.
  EXPECT_EQ(parse_arguments(show).show_name, "tios::DrawStr");
  const std::vector<const char*> page = {"-q", "--reference", "doc/rom.htm"};
  // The folder part is kept, and the ending .htm is accepted as well as the .html and .md used in
  // the table.
  EXPECT_EQ(parse_arguments(page).reference_path, "doc/rom.htm");
  // -q does not count as an option of another run, so it may stand beside --reference, where
  // --check would be refused.
  EXPECT_TRUE(parse_arguments(page).quiet);
}

}  // namespace
}  // namespace mkromcalls

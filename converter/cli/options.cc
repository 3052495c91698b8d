#include "cli/options.h"

#include <optional>

#include "format/include_lines.h"
#include "page/page_writer.h"

namespace mkromcalls {

namespace {

enum class Option {
  kHelp,
  kVersion,
  kKeepNotes,
  kCheck,
  kDiff,
  kQuiet,
  kDirectory,
  kContext,
  kRenamed,
  kNotesFrom,
  kStats,
  kShow,
  kReference,
  kLanguageServer,
};

// An option as it may be written: its long name, its one letter (or 0),
// and whether a value follows it (`--name=VALUE`, `--name VALUE`,
// `-XVALUE`, `-X VALUE`).
struct OptionForm {
  std::string_view long_name;
  Option option;
  char letter;
  bool takes_value;
};

constexpr OptionForm kOptions[] = {
    {"--help", Option::kHelp, 'h', false},
    {"--version", Option::kVersion, 0, false},
    {"--keep-notes", Option::kKeepNotes, 0, false},
    {"--check", Option::kCheck, 0, false},
    {"--diff", Option::kDiff, 0, false},
    {"--quiet", Option::kQuiet, 'q', false},
    {"--directory", Option::kDirectory, 'C', true},
    {"--unified", Option::kContext, 'U', true},
    {"--renamed", Option::kRenamed, 0, true},
    {"--notes-from", Option::kNotesFrom, 0, true},
    {"--stats", Option::kStats, 0, false},
    {"--show", Option::kShow, 0, true},
    {"--reference", Option::kReference, 0, true},
    {"--language-server", Option::kLanguageServer, 0, false},
};

bool is_option(std::string_view argument) {
  return argument.size() > 1 && argument.front() == '-';
}

// The option `argument` is, and where its value stands when it has one:
// in `argument` itself, or (`value_follows`) in the next argument.
std::optional<OptionForm> option_of(std::string_view argument,
                                    std::string_view& value,
                                    bool& value_follows) {
  value = {};
  value_follows = false;
  if (argument.substr(0, 2) == "--") {
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    for (const OptionForm& form : kOptions) {
      if (form.long_name != name) continue;
      // Matched whole: an option that takes no value takes none attached.
      if (equals == std::string_view::npos) {
        value_follows = form.takes_value;
        return form;
      }
      if (!form.takes_value) return std::nullopt;
      value = argument.substr(equals + 1);
      return form;
    }
    return std::nullopt;
  }
  for (const OptionForm& form : kOptions) {
    if (form.letter == 0 || argument[1] != form.letter) continue;
    if (!form.takes_value) {
      // Letters are not combined: -hq is no option.
      if (argument.size() != 2) return std::nullopt;
      return form;
    }
    value = argument.substr(2);
    value_follows = value.empty();
    return form;
  }
  return std::nullopt;
}

// The number of lines `text` gives: decimal digits alone, nine at most;
// nothing otherwise.
std::optional<std::size_t> lines_of_context(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::size_t lines = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return std::nullopt;
    lines = lines * 10 + static_cast<std::size_t>(digit - '0');
  }
  return lines;
}

// OLD=NEW, both names not empty; nothing otherwise.
std::optional<Invocation::Rename> rename_of(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0 ||
      equals + 1 == text.size() ||
      text.find('=', equals + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  return Invocation::Rename{text.substr(0, equals), text.substr(equals + 1)};
}

// A name that stands in two of `renames` (as OLD or NEW, or as both in
// one), or nothing.
std::optional<std::string_view> name_renamed_twice(
    const std::vector<Invocation::Rename>& renames) {
  std::vector<std::string_view> names;
  for (const Invocation::Rename& rename : renames) {
    for (const std::string_view name : {rename.old_name, rename.new_name}) {
      for (const std::string_view seen : names) {
        if (seen == name) return name;
      }
      names.push_back(name);
    }
  }
  return std::nullopt;
}

Invocation refused(Invocation::Error error, std::string_view problem) {
  Invocation invocation;
  invocation.command = Invocation::Command::kUsageError;
  invocation.error = error;
  invocation.problem = problem;
  return invocation;
}

}  // namespace

Invocation parse_arguments(std::span<const char* const> arguments) {
  using Command = Invocation::Command;
  Invocation invocation;
  std::optional<Command> decided;  // by --help or --version, the first
  bool check = false;
  bool keep_notes = false;
  bool show = false;
  bool reference = false;
  bool language_server = false;
  // The runs that read and print alone, as they are given: the first, and
  // a second beside it, which is refused.
  std::string_view solo_option;
  std::string_view second_solo;
  // The first option given that goes only with the check and the run that
  // keeps notes, and the first that asks for one of those runs.
  std::string_view keeping_option;
  std::string_view run_option;
  std::string_view first_word;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument(arguments[at]);
    if (!is_option(argument)) {
      if (first_word.data() == nullptr) first_word = argument;
      continue;
    }
    std::string_view value;
    bool value_follows = false;
    const std::optional<OptionForm> form =
        option_of(argument, value, value_follows);
    // A mistyped option must never lead to a conversion: it is refused
    // wherever it stands.
    if (!form) return refused(Invocation::Error::kUnknownOption, argument);
    if (value_follows) {
      if (at + 1 == arguments.size()) {
        return refused(Invocation::Error::kMissingValue, argument);
      }
      value = arguments[++at];
    }
    switch (form->option) {
      case Option::kKeepNotes:
      case Option::kCheck:
      case Option::kDiff:
      case Option::kContext:
        if (run_option.empty()) run_option = form->long_name;
        break;
      case Option::kRenamed:
      case Option::kNotesFrom:
        if (keeping_option.empty()) keeping_option = form->long_name;
        break;
      case Option::kStats:
      case Option::kShow:
      case Option::kReference:
      case Option::kLanguageServer:
        if (solo_option.empty()) {
          solo_option = form->long_name;
        } else if (second_solo.empty() && form->long_name != solo_option) {
          second_solo = form->long_name;
        }
        break;
      default:
        break;
    }
    switch (form->option) {
      case Option::kHelp:
        if (!decided) decided = Command::kHelp;
        break;
      case Option::kVersion:
        if (!decided) decided = Command::kVersion;
        break;
      case Option::kKeepNotes:
        keep_notes = true;
        break;
      case Option::kCheck:
        check = true;
        break;
      case Option::kDiff:
        // A check that also shows the change.
        check = true;
        invocation.diff = true;
        break;
      case Option::kQuiet:
        invocation.quiet = true;
        break;
      case Option::kDirectory:
        invocation.folders.push_back(value);
        break;
      case Option::kContext: {
        const std::optional<std::size_t> lines = lines_of_context(value);
        if (!lines) return refused(Invocation::Error::kBadContext, value);
        invocation.context = *lines;
        // As diff -U: a number of lines of context asks for the diff.
        check = true;
        invocation.diff = true;
        break;
      }
      case Option::kRenamed: {
        const std::optional<Invocation::Rename> rename = rename_of(value);
        if (!rename) return refused(Invocation::Error::kBadRename, value);
        invocation.renames.push_back(*rename);
        break;
      }
      case Option::kNotesFrom:
        if (invocation.notes_from_given) {
          return refused(Invocation::Error::kGivenTwice, form->long_name);
        }
        // An empty name names no file: it stays given, and is refused
        // when the file is opened.
        invocation.notes_from = value;
        invocation.notes_from_given = true;
        break;
      case Option::kStats:
        break;
      case Option::kLanguageServer:
        language_server = true;
        break;
      case Option::kReference:
        if (reference) {
          return refused(Invocation::Error::kGivenTwice, form->long_name);
        }
        reference = true;
        // The ending picks the page's format: any other is no page.
        if (!page::format_of(value)) {
          return refused(Invocation::Error::kBadPageName, value);
        }
        invocation.reference_path = value;
        break;
      case Option::kShow:
        if (show)
          return refused(Invocation::Error::kGivenTwice, form->long_name);
        show = true;
        // A prefix alone, as an editor may hand over the word under the
        // cursor, or nothing, names no entry.
        if (include_lines::without_prefix(value).empty()) {
          return refused(Invocation::Error::kNoNameToShow, value);
        }
        invocation.show_name = value;
        break;
    }
  }
  if (const std::optional<std::string_view> twice =
          name_renamed_twice(invocation.renames)) {
    return refused(Invocation::Error::kRenamedTwice, *twice);
  }
  if (decided) {
    invocation.command = *decided;
    return invocation;
  }
  if (!solo_option.empty()) {
    // Each reads and prints alone: an option of another run beside it
    // would seem to do what it does not.
    const std::string_view other = !second_solo.empty()  ? second_solo
                                   : !run_option.empty() ? run_option
                                                         : keeping_option;
    if (!other.empty()) return refused(Invocation::Error::kNotWithRun, other);
    invocation.command = show              ? Command::kShow
                         : reference       ? Command::kReference
                         : language_server ? Command::kLanguageServer
                                           : Command::kStats;
  } else {
    invocation.command = check        ? Command::kCheck
                         : keep_notes ? Command::kKeepNotes
                                      : Command::kConvert;
    if (invocation.command == Command::kConvert && !keeping_option.empty()) {
      return refused(Invocation::Error::kNotWithRun, keeping_option);
    }
  }
  // Only the plain run passes over words, as it always has: the others
  // would otherwise seem to work on a file they never read.
  if (invocation.command != Command::kConvert && first_word.data() != nullptr) {
    return refused(Invocation::Error::kWord, first_word);
  }
  return invocation;
}

}  // namespace mkromcalls

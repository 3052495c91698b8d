// The program: guards the writes, reads the options, and answers --help,
// --version or a command line it refuses without touching a file, or
// enters the folders of -C and starts the run they ask for. The
// environment is ignored: the tool works on the current directory only.
#include <unistd.h>
#include <algorithm>

#include <cstddef>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "cli/options.h"
#include "files/write_guards.h"
#include "messages/console.h"
#include "messages/messages.h"
#include "runs/keeping_run.h"
#include "runs/language_server_run.h"
#include "runs/notes_survey.h"
#include "runs/plain_run.h"
#include "runs/reference_run.h"

namespace {

// The status of a command line that asks for nothing the tool does, as
// command-line tools give it.
constexpr int kUsageError = 2;

// Says what is wrong with a refused command line.
void print_usage_error(const mkromcalls::Invocation& invocation) {
  using Error = mkromcalls::Invocation::Error;
  namespace messages = mkromcalls::messages;
  switch (invocation.error) {
    case Error::kMissingValue:
      mkromcalls::print_message(messages::missing_value(invocation.problem));
      return;
    case Error::kWord:
      mkromcalls::print_message(messages::unexpected_word(invocation.problem));
      return;
    case Error::kBadContext:
      mkromcalls::print_message(messages::bad_context(invocation.problem));
      return;
    case Error::kBadRename:
      mkromcalls::print_message(messages::bad_rename(invocation.problem));
      return;
    case Error::kRenamedTwice:
      mkromcalls::print_message(messages::renamed_twice(invocation.problem));
      return;
    case Error::kGivenTwice:
      mkromcalls::print_message(messages::given_twice(invocation.problem));
      return;
    case Error::kNotWithRun:
      mkromcalls::print_message(messages::not_with_run(invocation.problem));
      return;
    case Error::kBadPageName:
      mkromcalls::print_message(messages::bad_page_name(invocation.problem));
      return;
    case Error::kNoNameToShow:
      mkromcalls::print_message(messages::no_name_to_show(invocation.problem));
      return;
    case Error::kUnknownOption:
    case Error::kNone:
      break;
  }
  mkromcalls::print_message(messages::unknown_option(invocation.problem));
}

// Enters each folder of -C from the one before, as make and git do; an
// empty one leaves the folder as it is. False, having said which, when one
// cannot be entered.
bool enter_folders(const mkromcalls::Invocation& invocation) {
  for (const std::string_view folder : invocation.folders) {
    if (folder.empty()) continue;
    if (chdir(std::string(folder).c_str()) != 0) {
      mkromcalls::print_message(mkromcalls::messages::cannot_enter(folder));
      return false;
    }
  }
  return true;
}

int run_tool(std::span<const char* const> arguments) {
  using mkromcalls::Invocation;
  mkromcalls::guard_writes();
  const Invocation invocation = mkromcalls::parse_arguments(arguments);
  // The plain run prints its messages as it always has, in CR LF; every
  // other run, and a command line refused, as the platform's text.
  if (invocation.command != Invocation::Command::kConvert) {
    mkromcalls::set_message_line_ends(mkromcalls::MessageLineEnds::kPlatform);
  }
  switch (invocation.command) {
    case Invocation::Command::kHelp:
      mkromcalls::print_message(mkromcalls::messages::help_text());
      return 0;
    case Invocation::Command::kVersion:
      mkromcalls::print_message(mkromcalls::messages::version_text());
      return 0;
    case Invocation::Command::kUsageError:
      print_usage_error(invocation);
      return kUsageError;
    case Invocation::Command::kKeepNotes:
    case Invocation::Command::kCheck:
    case Invocation::Command::kStats:
    case Invocation::Command::kShow:
    case Invocation::Command::kReference:
    case Invocation::Command::kLanguageServer:
    case Invocation::Command::kConvert:
      break;
  }
  if (!enter_folders(invocation)) return kUsageError;
  mkromcalls::KeepingOptions keeping;
  keeping.quiet = invocation.quiet;
  keeping.diff = invocation.diff;
  keeping.context = invocation.context;
  for (const Invocation::Rename& rename : invocation.renames) {
    keeping.renames.push_back({rename.old_name, rename.new_name});
  }
  keeping.notes_from = invocation.notes_from;
  keeping.notes_from_given = invocation.notes_from_given;
  switch (invocation.command) {
    case Invocation::Command::kKeepNotes:
      return mkromcalls::run_converter_keeping_notes(keeping);
    case Invocation::Command::kCheck:
      return mkromcalls::run_check(keeping);
    case Invocation::Command::kStats:
      return mkromcalls::run_stats();
    case Invocation::Command::kShow:
      return mkromcalls::run_show(invocation.show_name);
    case Invocation::Command::kReference:
      return mkromcalls::run_reference(invocation.reference_path,
                                       invocation.quiet);
    case Invocation::Command::kLanguageServer:
      return mkromcalls::run_language_server(
          std::any_of(invocation.folders.begin(), invocation.folders.end(),
                      [](std::string_view folder) { return !folder.empty(); }));
    default:
      return mkromcalls::run_converter(invocation.quiet);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The program's own name, when there is one, is not an argument.
  const char* const* const arguments = argc > 0 ? argv + 1 : argv;
  const auto count = static_cast<std::size_t>(argc > 0 ? argc - 1 : 0);
  try {
    return run_tool({arguments, count});
  } catch (const std::bad_alloc&) {
    // Each run says so itself where memory runs short; only the reading of
    // the command line, before any run, ends here, a command line that
    // could not be read.
    mkromcalls::set_message_line_ends(mkromcalls::MessageLineEnds::kPlatform);
    mkromcalls::print_message(mkromcalls::messages::kOutOfMemory);
    return kUsageError;
  }
}

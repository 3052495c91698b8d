/*
 * Builds the wording of the tool's messages and returns it; nothing here prints, reads a file or
 * decides whether a message is due. Messages with a folder or a copy's name in them come back as a
 * NamingMessage, a list of pieces, while the rest are strings put together from constants, counts
 * and names. Lines end in a bare LF, which the print functions of the console turn into the line
 * ends in force. Arguments pass through echoed() first, and call numbers go through
 * rom_call_text(), so that both look alike from message to message. Where a function takes
 * `would`, true words the line for a run that only tells what would happen, and false for one that
 * did it. No state is shared beyond the constants, so the functions may be called in any order.
 */
#include "messages/messages.h"

#include <algorithm>

#include "format/include_format.h"
#include "format/include_writer.h"
#include "messages/version.h"

namespace mkromcalls::messages {

namespace {

// A message with a name in it: its start, the name, its end.
std::string naming(std::string_view start, std::string_view name,
                   std::string_view end) {
  // Copies all three parts, so a caller may pass the temporary string that echoed() returns: it
  // lives until this call is over, and the result does not refer to it.
  std::string message(start);
  message += name;
  message += end;
  return message;
}

// The count and the noun that fits it. Only 1 takes the singular: 1 gives "1 entry", 0 gives "0
// entries" and 12 gives "12 entries".
std::string plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// " and M more" where only `shown` of `count` names are given.
std::string and_more(std::size_t count, std::size_t shown) {
  // With 5 names and 3 shown this is " and 2 more". The comparison also guards the subtraction:
  // both counts are unsigned, so with `shown` above `count` it would wrap round to a huge number.
  return count > shown ? " and " + std::to_string(count - shown) + " more"
                       : std::string();
}

// The fixed parts of the messages with a name in them. They are constants of static storage, so a
// NamingMessage may refer to them for as long as the program runs. The blank beside the name
// belongs to these parts, since nothing adds one when the pieces are joined.
constexpr std::string_view kCannotCreateStart =
    "\nERROR : Could not create the new romcalls.h in ";
constexpr std::string_view kCannotCreateEnd = ".\n\n";
constexpr std::string_view kNotesCopiedStart =
    "romcalls.h held notes, and is written anew from exec.inc: the whole "
    "file as it was is kept in ";
// Stands between two mentions of the same copy: where the old file is kept, and what to put back
// to get the notes again.
constexpr std::string_view kNotesCopiedMiddle = ". To get the notes back, put ";
constexpr std::string_view kNotesCopiedEnd =
    " back as romcalls.h and run mkromcalls --keep-notes.\n\n";
constexpr std::string_view kWaitingStart =
    "\nWaiting for another mkromcalls run in ";
constexpr std::string_view kWaitingEnd = " to finish.\n";
constexpr std::string_view kCopyLeftStart = "\nERROR : ";
constexpr std::string_view kCopyLeftEnd =
    " holds a complete new romcalls.h from a run that did not finish "
    "writing romcalls.h. Compare the two, keep what is right, and remove the "
    "copy.\n\n";
constexpr std::string_view kInPlaceFailedStart =
    "\nERROR : Could not write romcalls.h; its complete new version is in ";
constexpr std::string_view kInPlaceFailedEnd = ".\n\n";
constexpr std::string_view kKeptStart = "Kept the notes of ";
constexpr std::string_view kKeptEnd =
    " of notes of entries no longer in exec.inc at the end of romcalls.h.\n\n";
constexpr std::string_view kUnknownOptionStart = "\nERROR : Unknown option ";
// Begins with a full stop because it closes the sentence right after the echoed argument. An
// unknown option, a bad context and a bad rename share it, so a change of wording here shows in
// all three.
constexpr std::string_view kUsageEnd =
    ". Run mkromcalls --help for the options.\n\n";
// The sentence begins with the argument itself, so the start holds just the blank line and the
// heading, and the end has to open with a blank.
constexpr std::string_view kMissingValueStart = "\nERROR : ";
constexpr std::string_view kMissingValueEnd =
    " needs a value after it. Run mkromcalls --help for the options.\n\n";
constexpr std::string_view kUnexpectedWordStart =
    "\nERROR : Unexpected argument ";
constexpr std::string_view kUnexpectedWordEnd =
    ": mkromcalls takes no file names. It reads exec.inc and writes "
    "romcalls.h in the current folder; mkromcalls -C FOLDER works in "
    "FOLDER.\n\n";
// Ends in "not " so that the refused value follows directly; kUsageEnd then closes the sentence.
// For the value x the line reads "-U needs a number of lines of context, not x." before the
// pointer to --help.
constexpr std::string_view kBadContextStart =
    "\nERROR : -U needs a number of lines of context, not ";
constexpr std::string_view kBadRenameStart =
    "\nERROR : --renamed needs two names, OLD=NEW, not ";
constexpr std::string_view kRenamedTwiceStart = "\nERROR : ";
constexpr std::string_view kRenamedTwiceEnd =
    " is named by more than one --renamed. Run mkromcalls --help for the "
    "options.\n\n";
constexpr std::string_view kGivenTwiceStart = "\nERROR : ";
constexpr std::string_view kGivenTwiceEnd =
    " may be given only once. Run mkromcalls --help for the options.\n\n";
constexpr std::string_view kNotWithRunStart = "\nERROR : ";
constexpr std::string_view kNotWithRunEnd =
    " does not go with this run: --renamed and --notes-from go with "
    "--keep-notes, --check or --diff, and --stats, --show, --reference and "
    "--language-server with none of the others. Run mkromcalls --help for "
    "the options.\n\n";
constexpr std::string_view kCannotEnterStart =
    "\nERROR : Could not enter the folder ";
constexpr std::string_view kCannotEnterEnd = " given with -C.\n\n";
constexpr std::string_view kNoNameToShowStart = "\nERROR : --show ";
constexpr std::string_view kNoNameToShowEnd =
    " names no entry: give it the name of one, as in --show tios::NAME. Run "
    "mkromcalls --help for the options.\n\n";
// LF alone, on any platform: print_message() and print_error() translate it. A CR added here would
// be doubled wherever the line ends set are CR LF.
constexpr std::string_view kLineEnd = "\n";

// An argument as given, but for its line ends: a LF, a CR or both together
// end a line as everywhere else in the tool's output.
std::string echoed(std::string_view argument) {
  // Built byte by byte, as a line end may shrink from two bytes to one: "a\r\nb\rc" becomes
  // "a\nb\nc". Other bytes, NUL among them, are kept as they are. An empty argument gives an empty
  // text.
  std::string text;
  for (std::size_t at = 0; at < argument.size(); ++at) {
    const char byte = argument[at];
    if (byte != '\r' && byte != '\n') {
      text += byte;
      continue;
    }
    text += kLineEnd;
    // A CR directly before a LF is one line end with it, so the LF is stepped over here; otherwise
    // the pair would come out as two lines. The size is tested before the next byte is read, for
    // the CR may be the last one. LF CR is not such a pair, and gives two line ends.
    if (byte == '\r' && at + 1 < argument.size() && argument[at + 1] == '\n') {
      ++at;
    }
  }
  return text;
}

// clang-format off
constexpr std::string_view kHelpText = (
    "Usage: mkromcalls [OPTION]...\n"
    "\n"
    "Reads exec.inc, the list of a TI-92+ ROM's entry points, in the current\n"
    "folder and writes romcalls.h, an include file for the assembler, with a\n"
    "comment block to fill in and three equates for every entry. Over a\n"
    "romcalls.h that holds notes, it first keeps a copy of it in romcalls.h~\n"
    "(or, where that is taken, romcalls.h.~1~, romcalls.h.~2~, ...).\n"
    "\n"
    "Options:\n"
    "      --keep-notes  convert as usual, but keep what was written by hand\n"
    "                    in the existing romcalls.h: each entry's notes go\n"
    "                    to its new block, those of entries no longer in\n"
    "                    exec.inc to the end, and every line of a person's\n"
    "                    keeps its place and its bytes; the old file is\n"
    "                    replaced only once the new one is complete, and\n"
    "                    left alone when nothing in it would change; then\n"
    "                    say what the new exec.inc changed. Runs at once in\n"
    "                    one folder take turns\n"
    "      --check       say whether --keep-notes would change romcalls.h,\n"
    "                    what exec.inc changed, and which of its records\n"
    "                    give no entry or not the one they look like;\n"
    "                    fail where romcalls.h would not assemble; no file\n"
    "                    is written\n"
    "      --diff        check, and show the change as a unified diff of\n"
    "                    romcalls.h against the version --keep-notes would\n"
    "                    write; no file is written\n"
    "  -U N, --unified=N\n"
    "                    with --diff, N lines of context around each change\n"
    "                    (3 without it); means --diff\n"
    "      --renamed OLD=NEW\n"
    "                    with --keep-notes, --check or --diff, the entry NEW\n"
    "                    takes the notes of OLD, a name the maker changed,\n"
    "                    from its block or the end; may be given again\n"
    "      --notes-from FILE\n"
    "                    with --keep-notes, --check or --diff, each entry\n"
    "                    with nothing written here takes what the same\n"
    "                    entry has in FILE, another romcalls.h; those that\n"
    "                    differ keep theirs and are named\n"
    "      --stats       count the entries of exec.inc with notes, name the\n"
    "                    first without, count the notes kept at the end, and\n"
    "                    name the records and renames --check names; no\n"
    "                    file is written\n"
    "      --show NAME   print the block of entry NAME (doorsos::NAME too)\n"
    "                    from romcalls.h, or name the closest; no file is\n"
    "                    written\n"
    "      --reference FILE\n"
    "                    write FILE, a page of every entry with its notes:\n"
    "                    one ending in .html (or .htm) to browse and search\n"
    "                    offline, in .md for a repository's forge; replaced\n"
    "                    only once complete, and left alone when it holds\n"
    "                    the page already; no other file is written\n"
    "      --language-server\n"
    "                    speak the Language Server Protocol on standard\n"
    "                    input and output, for an editor: the hover,\n"
    "                    definition and completion of the ROM calls from\n"
    "                    romcalls.h, and warnings on calls it does not\n"
    "                    have; no file is written\n"
    "  -C, --directory=FOLDER\n"
    "                    work in FOLDER: read its exec.inc and write its\n"
    "                    romcalls.h; several are entered one from another\n"
    "  -q, --quiet       print nothing but ERROR messages and the diff, or\n"
    "                    the line that says why it is not shown; without\n"
    "                    another option, the conversion prints only its\n"
    "                    ERROR messages and where a copy of notes was kept\n"
    "  -h, --help        show this text; no file is read or written\n"
    "      --version     show the version and the credit line that this\n"
    "                    build writes into romcalls.h; no file is read or\n"
    "                    written\n"
    "\n"
    "The conversion ignores arguments that do not begin with '-', and a lone\n"
    "'-'; the other runs refuse them. An unknown option is refused, and then\n"
    "no file is read or written; so are --stats, --show, --reference and\n"
    "--language-server beside another run's options.\n"
    "\n"
    "Exit status: 0 for the conversion, --help and --version; with\n"
    "--keep-notes, 0 when romcalls.h is the new version and 1 after an\n"
    "ERROR; with --check or --diff, 0 when romcalls.h is up to date, 1 when\n"
    "--keep-notes would change it or it would not assemble, 2 when it cannot\n"
    "tell; with --stats, 0, or 2 when a file cannot be read or romcalls.h is\n"
    "not the tool's; with --show, 0, 1 for an unknown name, 2 when\n"
    "romcalls.h cannot be read or is not the tool's; with --reference, 0,\n"
    "or 2 as with --stats and when FILE cannot be written; with\n"
    "--language-server, 0 after the editor's shutdown and exit, 1 without\n"
    "or when its input cannot be followed; 2 for a command line that is\n"
    "refused. Every run but the plain one ends its lines as the\n"
    "platform's text does; the plain run's messages end theirs in CR LF.\n"
    "\n"
    "Full documentation: man mkromcalls\n");
// clang-format on

constexpr std::string_view kVersionLine = "mkromcalls " MKROMCALLS_VERSION "\n";

}  // namespace

// The pieces are views, so the names given must outlive the message. That is why messages whose
// argument goes through echoed() are returned as strings instead: the string it makes would be
// gone before the message was printed.
NamingMessage::NamingMessage(std::initializer_list<std::string_view> pieces)
    : count_(pieces.size()) {
  // std::copy does not check the room at its destination, so a message may not have more pieces
  // than pieces_ has places. The longest one built below, notes_copied(), has five; a longer one
  // needs that array looked at first.
  std::copy(pieces.begin(), pieces.end(), pieces_.begin());
}

// Joins the pieces into one string for a caller that needs the whole text. This allocates, which
// printing the pieces through print_message() does not.
std::string NamingMessage::text() const {
  std::string text;
  for (const std::string_view piece : *this) text += piece;
  return text;
}

// The folder goes in as given, not through echoed(), which would have to make a string of its own.
// A LF in its name still gets the line ends set when the pieces are printed.
NamingMessage cannot_create_in(std::string_view folder) {
  return {kCannotCreateStart, folder, kCannotCreateEnd};
}

// The same view is used twice, for the place where the copy is and for the file to put back; both
// mentions thus name the same file.
NamingMessage notes_copied(std::string_view copy) {
  return {kNotesCopiedStart, copy, kNotesCopiedMiddle, copy, kNotesCopiedEnd};
}

NamingMessage waiting_for_run(std::string_view folder) {
  return {kWaitingStart, folder, kWaitingEnd};
}

NamingMessage copy_left(std::string_view copy) {
  return {kCopyLeftStart, copy, kCopyLeftEnd};
}

NamingMessage in_place_failed(std::string_view copy) {
  return {kInPlaceFailedStart, copy, kInPlaceFailedEnd};
}

// Two counts with different nouns: entries that kept notes in their blocks, and sets of notes at
// the end. With 3 and 1 it reads "Kept the notes of 3 entries; 1 set of notes of entries no longer
// in exec.inc at the end of romcalls.h."
std::string kept_summary(std::size_t in_entries, std::size_t at_end) {
  return std::string(kKeptStart) + plural(in_entries, "entry", "entries") +
         "; " + plural(at_end, "set", "sets") + std::string(kKeptEnd);
}

// The argument is echoed before it is joined, as in the other refusals of the command line, so
// that a CR within it does not reach the output beside the line ends set there.
std::string unknown_option(std::string_view option) {
  return naming(kUnknownOptionStart, echoed(option), kUsageEnd);
}

std::string missing_value(std::string_view option) {
  return naming(kMissingValueStart, echoed(option), kMissingValueEnd);
}

std::string unexpected_word(std::string_view word) {
  return naming(kUnexpectedWordStart, echoed(word), kUnexpectedWordEnd);
}

std::string bad_context(std::string_view value) {
  return naming(kBadContextStart, echoed(value), kUsageEnd);
}

std::string cannot_read_other(std::string_view file) {
  std::string message("\nERROR : Could not read ");
  message += echoed(file);
  message += ", given with --notes-from.\n\n";
  return message;
}

std::string foreign_other(std::string_view file) {
  std::string message("\nERROR : ");
  message += echoed(file);
  message +=
      " was not written by mkromcalls: --notes-from takes notes "
      "only from a romcalls.h that mkromcalls wrote.\n\n";
  return message;
}

// Repeats the pair as it was given before the reason, since --renamed may be given several times
// and the user must see which one is meant. For foo=bar with kNewNotInList it reads "--renamed
// foo=bar: bar is not in exec.inc."
std::string rename_refused(std::string_view old_name, std::string_view new_name,
                           RenameTrouble trouble) {
  std::string message("\nERROR : --renamed ");
  message += echoed(old_name);
  message += "=";
  message += echoed(new_name);
  message += ": ";
  // Each reason begins with the name it is about, the old or the new one, and ends with its own
  // full stop. There is no default, which lets a compiler that checks switches point out a
  // RenameTrouble added without a reason here; such a value would leave the message ending after
  // the colon.
  switch (trouble) {
    case RenameTrouble::kOldHasNoNotes:
      message += echoed(old_name);
      message +=
          " has no notes in romcalls.h, neither in a block nor kept at the "
          "end.";
      break;
    case RenameTrouble::kNewNotInList:
      message += echoed(new_name);
      message += " is not in exec.inc.";
      break;
    case RenameTrouble::kNewHasNotes:
      message += echoed(new_name);
      message += " has notes of its own in romcalls.h.";
      break;
    case RenameTrouble::kOldInList:
      message += echoed(old_name);
      message += " is still in exec.inc, and keeps its notes.";
      break;
  }
  message += "\n\n";
  return message;
}

// A report of three lines, a fourth one where blocks of gone entries hold notes, and a blank line
// to end it.
std::string notes_count(const NotesCount& count) {
  std::string text = "With notes: " + std::to_string(count.with_notes) +
                     " of the " + plural(count.entries, "entry", "entries") +
                     " in exec.inc.";
  text += kLineEnd;
  // `with_notes` counts among `entries` and may not exceed it, as the difference is unsigned. The
  // number of names left out further down is worked out from this difference too.
  const std::size_t without = count.entries - count.with_notes;
  text += "Without notes: " + std::to_string(without);
  // The names are a sample of the entries without notes, possibly an empty one. With 10 entries, 4
  // of them with notes, and the two names a and b, the line is "Without notes: 6: a, b and 4
  // more." With no entry without notes it is "Without notes: 0.", as the colon comes with the
  // first name.
  for (std::size_t at = 0; at < count.first_without.size(); ++at) {
    text += at == 0 ? ": " : ", ";
    text += echoed(count.first_without[at]);
  }
  text += and_more(without, count.first_without.size()) + ".";
  text += kLineEnd;
  text += "Kept at the end of romcalls.h: " +
          plural(count.kept_sets, "set", "sets") +
          " of notes of entries no longer in exec.inc.";
  text += kLineEnd;
  // These notes are still in blocks, unlike the sets counted above, which are at the end already.
  // The line is left out at zero, so a file with no such blocks gives no hint about a run of
  // --keep-notes.
  if (count.gone_blocks > 0) {
    text += "Of entries no longer in exec.inc, " +
            plural(count.gone_blocks, "block", "blocks") +
            " with notes: mkromcalls --keep-notes would keep " +
            (count.gone_blocks == 1 ? "its" : "their") + " notes at the end.";
    text += kLineEnd;
  }
  text += kLineEnd;
  return text;
}

// A heading that ends its own line; the notes are meant to follow on the next. It tells the reader
// that what comes is not from a block.
std::string kept_only(std::string_view name) {
  std::string line(echoed(name));
  line += " has no block in romcalls.h; the notes kept for it at the end:";
  line += kLineEnd;
  return line;
}

// Also a heading with its line end, for a block that exists but whose equates give no number to
// print.
std::string no_call_number(std::string_view name) {
  std::string line(echoed(name));
  line += "'s equates in romcalls.h give no call number; its notes:";
  line += kLineEnd;
  return line;
}

namespace {

// " Did you mean A, B or C?", or nothing where no name is near.
void append_did_you_mean(std::string& message,
                         const std::vector<std::string_view>& closest) {
  // The first name is tested for before the last, so a single name, which is both, gets " Did you
  // mean A?" and not " or A?". Two give "A or B", and three give "A, B or C". The text opens with
  // a blank, as it follows a finished sentence.
  for (std::size_t at = 0; at < closest.size(); ++at) {
    message += at == 0                    ? " Did you mean "
               : at + 1 == closest.size() ? " or "
                                          : ", ";
    message += echoed(closest[at]);
  }
  if (!closest.empty()) message += "?";
}

}  // namespace

// Wraps the sentence of no_entry_used() in the heading and the blank lines of an error on the
// command line, so the two share one wording, suggestions included.
std::string no_block_of(std::string_view name,
                        const std::vector<std::string_view>& closest) {
  std::string message("\nERROR : ");
  message += no_entry_used(name, closest);
  message += "\n\n";
  return message;
}

// One sentence without heading or line end, so that it can stand in a larger text; no_block_of()
// adds both. With an empty `closest` it ends after the name's full stop.
std::string no_entry_used(std::string_view name,
                          const std::vector<std::string_view>& closest) {
  std::string message("romcalls.h has no entry ");
  message += echoed(name);
  message += ".";
  append_did_you_mean(message, closest);
  return message;
}

// Says more than no_entry_used() does: here the name is known and its notes still exist, but
// nothing defines a call for it. No line end is added.
std::string gone_entry_used(std::string_view name) {
  std::string message(echoed(name));
  message +=
      " is no longer in exec.inc: romcalls.h keeps only its notes, at "
      "the end, and defines no call for it, so this does not "
      "assemble.";
  return message;
}

// Ends in a colon and without a line end, unlike the headings kept_only() and no_call_number();
// whoever uses it has to separate it from what follows.
std::string defined_on_line(std::string_view name, std::size_t line) {
  std::string message(echoed(name));
  message += " is defined on line ";
  message += std::to_string(line);
  message += " of romcalls.h:";
  return message;
}

std::string no_include_for_server(std::string_view folder) {
  std::string message("There is no romcalls.h in ");
  message += echoed(folder);
  message +=
      ", so no ROM call has notes to show. mkromcalls --keep-notes "
      "makes it from exec.inc.";
  return message;
}

// Names the tool and the run first, since this goes to someone reading another program's log or
// terminal. Both numbers are 64 bits wide, so a size from a header can be shown in full however
// far it is past the limit.
std::string body_too_large(std::uint64_t asked, std::uint64_t most) {
  return "mkromcalls --language-server: a message's header asks for a body "
         "of " +
         std::to_string(asked) + " bytes, more than the " +
         std::to_string(most) + " a message may hold; the server ends.\n";
}

// Gives the limit and not the header's length, as "runs past" holds without knowing where the
// header would have ended.
std::string header_too_long(std::size_t most) {
  return "mkromcalls --language-server: a message's header runs past " +
         std::to_string(most) + " bytes; the server ends.\n";
}

std::string bad_rename(std::string_view value) {
  return naming(kBadRenameStart, echoed(value), kUsageEnd);
}

std::string renamed_twice(std::string_view name) {
  return naming(kRenamedTwiceStart, echoed(name), kRenamedTwiceEnd);
}

std::string given_twice(std::string_view option) {
  return naming(kGivenTwiceStart, echoed(option), kGivenTwiceEnd);
}

std::string not_with_run(std::string_view option) {
  return naming(kNotWithRunStart, echoed(option), kNotWithRunEnd);
}

std::string no_name_to_show(std::string_view value) {
  return naming(kNoNameToShowStart, echoed(value), kNoNameToShowEnd);
}

std::string bad_page_name(std::string_view value) {
  return naming("\nERROR : --reference ", echoed(value),
                ": the page's name must end in .html (or .htm), for a page to "
                "browse, or in .md, for a repository's forge. Run mkromcalls "
                "--help for the options.\n\n");
}

// Takes the number of entries on the page, 0 included: "Wrote the reference of 0 entries to" and
// the file's name. There is no leading blank line here, as there is before the errors.
std::string page_written(std::string_view file, std::size_t entries) {
  return "Wrote the reference of " + plural(entries, "entry", "entries") +
         " to " + echoed(file) + ".\n\n";
}

std::string page_up_to_date(std::string_view file) {
  return echoed(file) + " was up to date already: nothing was written.\n\n";
}

// `was_there` is whether the page existed before the run. It picks the ending, so the user learns
// whether an older page is still there or there is none at all.
std::string cannot_write_page(std::string_view file, bool was_there) {
  return "\nERROR : Could not write " + echoed(file) +
         (was_there ? "; it was left as it was.\n\n" : "; none was made.\n\n");
}

std::string page_changed(std::string_view file) {
  return "\nERROR : " + echoed(file) +
         " changed while the page was made, so it was not replaced. Run "
         "mkromcalls --reference again.\n\n";
}

std::string page_is_a_source(std::string_view file) {
  return "\nERROR : " + echoed(file) +
         " is romcalls.h or exec.inc under another name: the page is written "
         "to a file of its own.\n\n";
}

// Takes the copy first and the page second, two views in a row that the compiler cannot tell
// apart: swapped, the message would tell the user to remove the wrong file.
std::string page_copy_left(std::string_view copy, std::string_view file) {
  return "\nERROR : " + echoed(copy) + " holds a complete page " +
         echoed(file) +
         " from a run that did not finish writing it. Compare the two, keep "
         "what is right, and remove the copy.\n\n";
}

// Unlike the failures above, this one comes after the page was replaced: the new content is in
// place, and only its survival of a power cut is in doubt.
std::string page_not_durable(std::string_view file) {
  return "\nERROR : " + echoed(file) +
         " was replaced, but its folder could not be synced: the change may "
         "not survive a power cut.\n\n";
}

std::string cannot_enter(std::string_view folder) {
  return naming(kCannotEnterStart, echoed(folder), kCannotEnterEnd);
}

std::string_view help_text() { return kHelpText; }

// Two lines: the tool's name with its version, which the preprocessor joins into one literal, then
// the credit line. The latter is the constant of include_format itself and not a copy of its text,
// so the two cannot drift apart.
std::string version_text() {
  std::string text(kVersionLine);
  text += include_format::kCreditLine;
  text += kLineEnd;
  return text;
}

std::string call_number_text(std::uint32_t call_number) {
  return call_number_digits(call_number);
}

// The number with include_format's own prefix before it, so that a reader can match the form in a
// message with the include file. The messages on gone, moved and renamed entries and on odd
// records all take it from here.
std::string rom_call_text(std::uint32_t call_number) {
  return std::string(include_format::kCallPrefix) +
         call_number_text(call_number);
}

// `would` matters only with `notes_kept`, as the rest of the line reads the same in both kinds of
// run. With no old number and no notes the line is just "Gone: NAME."
std::string gone_line(std::string_view name,
                      std::optional<std::uint32_t> old_call_number,
                      bool notes_kept, bool would) {
  std::string line = "Gone: ";
  line += name;
  // Tests whether there is a number, not whether it differs from zero: call number 0 is shown like
  // any other.
  if (old_call_number) {
    line += " (was " + rom_call_text(*old_call_number) + ")";
  }
  if (notes_kept) {
    line += would ? "; its notes would be kept at the end of romcalls.h"
                  : "; its notes are kept at the end of romcalls.h";
  }
  line += ".";
  line += kLineEnd;
  return line;
}

// Two numbers of the same type follow each other, the old one first. For an entry whose old number
// could not be read there is unknown_move_line() instead.
std::string moved_line(std::string_view name, std::uint32_t old_call_number,
                       std::uint32_t new_call_number) {
  std::string line = "Moved: ";
  line += name;
  line += " from " + rom_call_text(old_call_number) + " to " +
          rom_call_text(new_call_number) + ".";
  line += kLineEnd;
  return line;
}

// Makes no claim that the entry moved, as there is no old number to compare with; it tells where
// the entry is now and why no more can be said.
std::string unknown_move_line(std::string_view name,
                              std::uint32_t new_call_number) {
  std::string line(name);
  line += " is at " + rom_call_text(new_call_number) +
          "; its old block gave no call number.";
  line += kLineEnd;
  return line;
}

// Stands for the lines left out of a long list, so `count` is how many were not shown. The noun,
// the relative clause and the block change together: "And 1 more entry whose old block", "And 4
// more entries whose old blocks".
std::string more_unknown_moves_line(std::size_t count) {
  std::string line =
      "And " + std::to_string(count) + " more " +
      (count == 1 ? "entry whose old block" : "entries whose old blocks") +
      " gave no call number.";
  line += kLineEnd;
  return line;
}

// At least one of `gone` and `moved` has to be true, for with neither the line is a lone full
// stop. With both, the two halves are joined by "; programs", in lower case as the sentence goes
// on; with `moved` alone that half opens the line and takes the capital.
std::string what_it_means_line(bool gone, bool moved, bool would) {
  std::string line;
  if (gone) {
    line += would ? "Programs that use a gone entry would no longer assemble"
                  : "Programs that use a gone entry no longer assemble";
  }
  if (moved) {
    line += gone ? "; programs" : "Programs";
    line +=
        " built before call the wrong routine for a moved entry until "
        "they are built again";
  }
  line += ".";
  line += kLineEnd;
  return line;
}

// `names` comes joined already, and `shown` says how many names it holds; the two must agree for
// the rest to be right. With 12 entries, 10 of them shown, the line ends in " and 2 more." The
// verb follows the count only when the thing was done: "would take" fits one entry and many,
// "takes" and "take" do not.
std::string came_back_line(std::size_t count, std::string_view names,
                           std::size_t shown, bool would) {
  std::string line =
      "Back: " + plural(count, "entry", "entries") +
      (would ? " would take" : (count == 1 ? " takes" : " take")) + " back " +
      (count == 1 ? "its" : "their") + " notes from the end of romcalls.h: ";
  line += names;
  if (count > shown) line += " and " + std::to_string(count - shown) + " more";
  line += ".";
  line += kLineEnd;
  return line;
}

// The same agreement between `names` and `shown` as in came_back_line(): 3 entries with "a, b" and
// 2 shown read "New: 3 entries: a, b and 1 more." There is no `would`, as the new list holds these
// entries whether or not romcalls.h is written.
std::string new_entries_line(std::size_t count, std::string_view names,
                             std::size_t shown) {
  std::string line = "New: " + plural(count, "entry", "entries") + ": ";
  line += names;
  if (count > shown) line += " and " + std::to_string(count - shown) + " more";
  line += ".";
  line += kLineEnd;
  return line;
}

namespace {

// The end of a rename hint: the command that gives NEW the notes of OLD.
void append_rename_command(std::string& line, std::string_view old_name,
                           std::string_view new_name) {
  // Opens with a colon, so `line` must reach this point without a full stop or a line end; both
  // are added here. For foo and bar the command reads "mkromcalls --keep-notes --renamed foo=bar",
  // ready to be typed as it stands, the old name before the "=" as the option wants it.
  line += ": if it was renamed, mkromcalls --keep-notes --renamed ";
  line += old_name;
  line += "=";
  line += new_name;
  line += " gives ";
  line += new_name;
  line += " its notes.";
  line += kLineEnd;
}

}  // namespace

// One number serves both names: the hint rests on the new entry being at the call number that the
// gone one had. It is worded as a guess ("if it was renamed"), since the same number does not
// prove a rename.
std::string rename_hint_line(std::string_view old_name,
                             std::string_view new_name,
                             std::uint32_t call_number) {
  std::string line(old_name);
  line += " is gone and ";
  line += new_name;
  line += " is new at " + rom_call_text(call_number);
  append_rename_command(line, old_name, new_name);
  return line;
}

// For an entry whose notes are at the end already, rather than one that just went. It adds that
// the new entry has no notes, because a rename onto an entry with notes of its own is refused, as
// rename_refused() says.
std::string kept_rename_hint_line(std::string_view old_name,
                                  std::string_view new_name,
                                  std::uint32_t call_number) {
  std::string line(old_name);
  line += "'s notes are kept at the end of romcalls.h, and ";
  line += new_name;
  line += ", at its call number " + rom_call_text(call_number) + ", has none";
  append_rename_command(line, old_name, new_name);
  return line;
}

// Three words follow the count: "entry has ... its" for 1, "entries have ... their" otherwise.
std::string more_rename_hints_line(std::size_t count) {
  std::string line = "And " + std::to_string(count) + " more gone " +
                     (count == 1 ? "entry has" : "entries have") +
                     " a new entry at " + (count == 1 ? "its" : "their") +
                     " call number.";
  line += kLineEnd;
  return line;
}

// Takes the old name first but prints the new one first: foo and bar give "Renamed: bar takes the
// notes of foo."
std::string renamed_line(std::string_view old_name, std::string_view new_name,
                         bool would) {
  std::string line = "Renamed: ";
  line += new_name;
  line += would ? " would take the notes of " : " takes the notes of ";
  line += old_name;
  line += ".";
  line += kLineEnd;
  return line;
}

// The file comes from the command line and is echoed, while `names` is put in as the caller joined
// it. With 3 entries, 2 of them shown, in a run that writes: "From FILE: 3 entries take their
// notes from there: a, b and 1 more."
std::string from_other_line(std::string_view file, std::size_t count,
                            std::string_view names, std::size_t shown,
                            bool would) {
  std::string line = "From ";
  line += echoed(file);
  line += ": " + plural(count, "entry", "entries") +
          (would ? " would take" : (count == 1 ? " takes" : " take")) + " " +
          (count == 1 ? "its" : "their") + " notes from there: ";
  line += names;
  line += and_more(count, shown) + ".";
  line += kLineEnd;
  return line;
}

// No `would` is needed: the entries named here keep the notes they have, so the sentence holds for
// both kinds of run.
std::string differ_from_other_line(std::string_view file, std::size_t count,
                                   std::string_view names, std::size_t shown) {
  std::string line = "Different in ";
  line += echoed(file);
  line += ": the notes of " + plural(count, "entry", "entries") +
          (count == 1 ? ", which keeps its own: " : ", which keep their own: ");
  line += names;
  line += and_more(count, shown) + ".";
  line += kLineEnd;
  return line;
}

// The new size is printed first although it is the second parameter. From 10 to 12 it reads
// "JUMP_TABLE_SIZE is now 12 (was 10)." or, with `would`, "JUMP_TABLE_SIZE would be 12 (is 10)."
std::string new_size_line(std::int32_t old_size, std::int32_t new_size,
                          bool would) {
  std::string line = std::string("JUMP_TABLE_SIZE ") +
                     (would ? "would be " : "is now ") +
                     std::to_string(new_size) + (would ? " (is " : " (was ") +
                     std::to_string(old_size) + ").";
  line += kLineEnd;
  return line;
}

// `names` are the gone entries used on one line and may not be empty, or the sentence would have
// no subject. Two are joined as "a and b", three as "a, b and c"; unlike in append_did_you_mean(),
// the first needs no words before it, so the loop starts joining at the second.
std::string uses_gone_line(std::string_view line,
                           const std::vector<std::string>& names, bool would) {
  std::string text = names.size() == 1 ? "Gone entry " : "Gone entries ";
  for (std::size_t at = 0; at < names.size(); ++at) {
    if (at > 0) text += at + 1 == names.size() ? " and " : ", ";
    text += names[at];
  }
  text += names.size() == 1 ? " is" : " are";
  text += would ? " used on a line of yours, so romcalls.h would not "
                  "assemble until it is changed: "
                : " used on a line of yours, so romcalls.h does not assemble "
                  "until it is changed: ";
  // The user's line is quoted last, after the colon, where its own punctuation cannot be mistaken
  // for the message's; no full stop is put after it for the same reason.
  text += echoed(line);
  text += kLineEnd;
  return text;
}

std::string more_uses_gone_line(std::size_t count, bool would) {
  std::string line = "And " + std::to_string(count) + " more " +
                     (count == 1 ? "line" : "lines") + " of yours " +
                     (would ? "would use" : (count == 1 ? "uses" : "use")) +
                     " gone entries.";
  line += kLineEnd;
  return line;
}

// Starts with the place in exec.inc and ends with one full stop for all kinds, so the cases add
// neither. Which fields of the record are used depends on its kind: `last_offset` matters only for
// kPastTable, and `value` only for the kinds worded by `reads_as`.
std::string odd_record_line(const OddRecordLine& record) {
  std::string line = "exec.inc, line " + std::to_string(record.line) + ": ";
  // For a record that does give an entry, though not the one it seems to: shows the text beside
  // what was made of it. Text "foo = 12ab" with name foo and value 12 gives "foo = 12ab reads as
  // foo = 12, at", then the call and the reason.
  const auto reads_as = [&record, &line](std::string_view why) {
    line += record.text;
    line += " reads as ";
    line += record.name;
    line += " = " + std::to_string(record.value) + ", at " +
            rom_call_text(record.call_number) + ": ";
    line += why;
  };
  // For a record that gives nothing, so there is no name, value or call to show, just its text and
  // the reason.
  const auto no_entry = [&record, &line](std::string_view why) {
    line += record.text;
    line += " gives no entry: ";
    line += why;
  };
  switch (record.kind) {
    case OddRecord::kNameWithEquals:
      no_entry("its name holds an =, which needs blanks around it");
      break;
    case OddRecord::kNoValue:
      no_entry("a name without a value");
      break;
    case OddRecord::kNoNumber:
      no_entry("its value is no decimal number");
      break;
    // Shows neither text nor name, unlike the cases worded by `no_entry`; the line number alone
    // leads to the record.
    case OddRecord::kNulName:
      line += "a record whose name begins with a NUL byte gives no entry";
      break;
    case OddRecord::kNegative:
      no_entry("its offset is negative");
      break;
    case OddRecord::kPastTable:
      // The reason is a temporary string passed as a view. That holds because `no_entry` copies it
      // into the line before the call ends; a lambda that kept the view would be left with a
      // dangling one.
      no_entry("its offset is past the jump table, whose last offset is " +
               std::to_string(record.last_offset));
      break;
    case OddRecord::kOtherBase:
      reads_as("the list's numbers are decimal");
      break;
    case OddRecord::kTextAfterNumber:
      reads_as("a number ends at the first byte that is no digit");
      break;
    case OddRecord::kPast32Bits:
      reads_as("the number is past 32 bits");
      break;
    // Leaves out the name, which is more than 255 bytes long, and gives the call instead, by which
    // the entry can be found.
    case OddRecord::kLongName:
      line += "a name of more than 255 bytes reads as its first 255, at " +
              rom_call_text(record.call_number);
      break;
    case OddRecord::kCommentEntry:
      line += record.text;
      line += " gives the entry ";
      line += record.name;
      line += ", at " + rom_call_text(record.call_number) +
              ": the last word of a comment line takes the number after it";
      break;
  }
  line += ".";
  line += kLineEnd;
  return line;
}

std::string more_odd_records_line(std::size_t count) {
  std::string line = "And " + std::to_string(count) + " more " +
                     (count == 1 ? "record" : "records") + " of exec.inc " +
                     (count == 1 ? "gives" : "give") +
                     " no entry, or not the one " +
                     (count == 1 ? "it looks" : "they look") + " like.";
  line += kLineEnd;
  return line;
}

// `calls` has one number for each time the name is given, so at least two. Two are worded "twice",
// three "3 times", and the words are used again at the end, as the name is defined as often as it
// is given. The numbers are joined as "A and B" or "A, B and C".
std::string given_twice_line(std::string_view name,
                             const std::vector<std::uint32_t>& calls) {
  const std::string times =
      calls.size() == 2 ? "twice" : std::to_string(calls.size()) + " times";
  std::string line(echoed(name));
  line += " is given " + times + " in exec.inc, at ";
  for (std::size_t at = 0; at < calls.size(); ++at) {
    if (at > 0) line += at + 1 == calls.size() ? " and " : ", ";
    line += rom_call_text(calls[at]);
  }
  line += ": romcalls.h then defines doorsos::";
  line += echoed(name);
  line += " " + times + ", which an assembler refuses.";
  line += kLineEnd;
  return line;
}

std::string more_given_twice_line(std::size_t count) {
  std::string line = "And " + std::to_string(count) + " more " +
                     (count == 1 ? "name is" : "names are") +
                     " given more than once in exec.inc.";
  line += kLineEnd;
  return line;
}

// Collects what else changes as separate parts and then joins them, so that the order is fixed
// here and the separators need no special cases. With 3 entries, the names "a, b", 2 shown, and
// new line ends: "romcalls.h changed all the same: the tool's lines of 3 entries, a, b and 1 more;
// the line ends, made CR LF."
std::string what_differs_line(const WhatDiffers& what, bool would) {
  std::vector<std::string> parts;
  if (what.entries > 0) {
    std::string part = "the tool's lines of " +
                       plural(what.entries, "entry", "entries") + ", ";
    part += what.entry_names;
    if (what.entries > what.entries_shown) {
      part +=
          " and " + std::to_string(what.entries - what.entries_shown) + " more";
    }
    parts.push_back(part);
  }
  if (what.credit_of_another_build) {
    parts.emplace_back("the credit line, which another build wrote");
  }
  if (what.header) parts.emplace_back("the header's own lines");
  if (what.size_line) parts.emplace_back("the size line");
  if (what.lines_retired) {
    parts.emplace_back(
        "lines of yours that define the tool's symbols, made comments");
  }
  if (what.line_ends) parts.emplace_back("the line ends, made CR LF");
  // Notes carried are told on lines of their own.
  if (parts.empty() && !what.unknown_moves && !what.notes_carried) {
    parts.emplace_back("lines of the tool's that mkromcalls --diff shows");
  }
  // Empty, without even a line end, when unknown moves or carried notes are all there is to tell;
  // the result can then be printed or appended with no effect.
  if (parts.empty()) return {};
  std::string line = would ? "romcalls.h would change all the same: "
                           : "romcalls.h changed all the same: ";
  for (std::size_t at = 0; at < parts.size(); ++at) {
    // Parts are separated by semicolons, as the names within the first one are listed with commas.
    if (at > 0) line += "; ";
    line += parts[at];
  }
  line += ".";
  line += kLineEnd;
  return line;
}

}  // namespace mkromcalls::messages

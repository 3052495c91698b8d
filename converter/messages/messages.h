// Every message the tool's runs print, in one place: the texts that stand
// alone, and the builders of those that name something. Each ends its
// lines in LF; standard output (console.h) gives them the line ends of the
// run that prints them.
#ifndef MKROMCALLS_MESSAGES_MESSAGES_H_
#define MKROMCALLS_MESSAGES_MESSAGES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mkromcalls::messages {

/// A message that names something, held as views of its fixed texts and of
/// the names in it: made and printed with nothing allocated, so that it can
/// be said where memory ran short. The names must outlive it.
class NamingMessage {
 public:
  NamingMessage(std::initializer_list<std::string_view> pieces);
  const std::string_view* begin() const { return pieces_.data(); }
  const std::string_view* end() const { return pieces_.data() + count_; }
  /// The message whole. May throw std::bad_alloc.
  std::string text() const;

 private:
  std::array<std::string_view, 5> pieces_{};
  std::size_t count_ = 0;
};

// The plain run's own.
inline constexpr std::string_view kCannotOpenInput =
    "\nERROR : Could not open exec.inc.\n\n";
inline constexpr std::string_view kCannotOpenOutput =
    "ERROR : Could not open output file romcalls.h for writing.\n\n";
inline constexpr std::string_view kProcessing = "\nProcessing...\n\n";

// The plain run over a romcalls.h that holds a person's notes.

/// "romcalls.h held notes, and is written anew ...": where the copy COPY
/// was made, and how to get the notes back.
NamingMessage notes_copied(std::string_view copy);
inline constexpr std::string_view kNotesNotCopied =
    "\nERROR : romcalls.h holds notes, and no copy of it could be made beside "
    "it, so it was left as it was. mkromcalls --keep-notes keeps "
    "notes.\n\n";

// What can go wrong in any conversion.
inline constexpr std::string_view kNoKey =
    "\nERROR : No JUMP_TABLE_SIZE record in exec.inc.\n\n";
inline constexpr std::string_view kNoSizeValue =
    "\nERROR : JUMP_TABLE_SIZE has no value in exec.inc.\n\n";
inline constexpr std::string_view kCannotWrite =
    "\nERROR : Could not write romcalls.h.\n\n";
inline constexpr std::string_view kCannotRead =
    "\nERROR : Could not read exec.inc.\n\n";
inline constexpr std::string_view kOutOfMemory =
    "\nERROR : Not enough memory to convert exec.inc.\n\n";
inline constexpr std::string_view kSameFile =
    "\nERROR : romcalls.h and exec.inc are the same file.\n\n";

// A run that keeps notes.
inline constexpr std::string_view kForeignInclude =
    "\nERROR : romcalls.h was not written by mkromcalls; --keep-notes leaves "
    "it alone.\n\n";
inline constexpr std::string_view kCannotReadInclude =
    "\nERROR : Could not read romcalls.h.\n\n";
/// After what failed, where romcalls.h was there.
inline constexpr std::string_view kLeftAsItWas =
    "romcalls.h was left as it was.\n\n";
/// After what failed, where there was no romcalls.h.
inline constexpr std::string_view kNotCreated =
    "romcalls.h was not created.\n\n";
inline constexpr std::string_view kChanged =
    "\nERROR : romcalls.h changed during the run, so it was not replaced. "
    "Run mkromcalls --keep-notes again.\n\n";
inline constexpr std::string_view kNotDurable =
    "\nERROR : romcalls.h was replaced, but its folder could not be synced: "
    "the change may not survive a power cut.\n\n";

/// "ERROR : Could not read FILE, given with --notes-from."
std::string cannot_read_other(std::string_view file);
/// "ERROR : FILE was not written by mkromcalls: ...", of --notes-from.
std::string foreign_other(std::string_view file);

/// Why a rename asked for cannot be made.
enum class RenameTrouble {
  kOldHasNoNotes,
  kNewNotInList,
  kNewHasNotes,
  kOldInList,
};
/// "ERROR : --renamed OLD=NEW: ...", and why.
std::string rename_refused(std::string_view old_name, std::string_view new_name,
                           RenameTrouble trouble);

/// After the summary, where the new version was the file as it stood.
inline constexpr std::string_view kUpToDate =
    "romcalls.h was up to date already: nothing was written.\n\n";

// What --check answers.
inline constexpr std::string_view kCheckUpToDate =
    "romcalls.h is up to date with exec.inc.\n\n";
inline constexpr std::string_view kCheckWouldChange =
    "romcalls.h is not up to date with exec.inc: mkromcalls --keep-notes "
    "would change it.\n\n";
inline constexpr std::string_view kCheckUpToDateButBroken =
    "romcalls.h is up to date with exec.inc, but does not assemble, as the "
    "lines below say.\n\n";
inline constexpr std::string_view kCheckMissing =
    "There is no romcalls.h: mkromcalls --keep-notes would make it.\n\n";
// The diff's own words: what it calls the two versions, and the line that
// follows a line without its line end, whose lines end as the platform's.
inline constexpr std::string_view kOldVersionName = "romcalls.h";
inline constexpr std::string_view kNewVersionName =
    "romcalls.h (as mkromcalls --keep-notes would write it)";
inline constexpr std::string_view kNoLineEndMark =
    "\\ No newline at end of file";

/// With --diff, where memory ran short for the diff (the check's answer
/// stands).
inline constexpr std::string_view kNoMemoryToShow =
    "Memory ran short: --diff does not show the change.\n\n";
/// With --diff, where romcalls.h could not be read again for the diff.
inline constexpr std::string_view kCannotReadToShow =
    "romcalls.h could not be read again: --diff does not show the "
    "change.\n\n";
/// With --diff, where a version is too large to hold.
inline constexpr std::string_view kTooLargeToShow =
    "romcalls.h, or its new version, is larger than 64 MiB: --diff does not "
    "show the change.\n\n";
inline constexpr std::string_view kChangedDuringCheck =
    "\nERROR : romcalls.h changed during the run. Run mkromcalls --check "
    "again.\n\n";

/// "Waiting for another mkromcalls run in FOLDER to finish.": a run that
/// has waited a while for another's lock, and waits on.
NamingMessage waiting_for_run(std::string_view folder);

/// "ERROR : Could not create the new romcalls.h in FOLDER."
NamingMessage cannot_create_in(std::string_view folder);

/// "ERROR : COPY holds a complete new romcalls.h ...": a copy kept while a
/// run wrote romcalls.h in place, which that run did not finish.
NamingMessage copy_left(std::string_view copy);

/// "ERROR : Could not write romcalls.h; its complete new version is in
/// COPY."
NamingMessage in_place_failed(std::string_view copy);

/// "Kept the notes of N entries; M sets of notes ...": the summary of a run
/// that kept notes.
std::string kept_summary(std::size_t in_entries, std::size_t at_end);

// What --stats and --show say.

/// "ERROR : romcalls.h was not written by mkromcalls; ..."
inline constexpr std::string_view kForeignToRead =
    "\nERROR : romcalls.h was not written by mkromcalls, so it holds no "
    "notes that mkromcalls can read.\n\n";

/// How far the documenting has come.
struct NotesCount {
  std::size_t entries = 0;     ///< in exec.inc
  std::size_t with_notes = 0;  ///< of those
  std::vector<std::string> first_without;
  std::size_t kept_sets = 0;    ///< kept at the end, of entries gone
  std::size_t gone_blocks = 0;  ///< blocks with notes of entries gone
};
/// "With notes: N of the M entries in exec.inc." and the lines that
/// follow it.
std::string notes_count(const NotesCount& count);

/// "NAME has no block in romcalls.h; the notes kept for it at the end:",
/// a line.
std::string kept_only(std::string_view name);
/// "NAME's equates in romcalls.h give no call number; its notes:", a line.
std::string no_call_number(std::string_view name);
/// "ERROR : romcalls.h has no entry NAME. Did you mean A, B or C?"
std::string no_block_of(std::string_view name,
                        const std::vector<std::string_view>& closest);

// What the language server says: to the editor, in its diagnostics and
// messages, without line ends; and on standard error, as it ends.

/// "romcalls.h has no entry NAME. Did you mean A, B or C?"
std::string no_entry_used(std::string_view name,
                          const std::vector<std::string_view>& closest);
/// "NAME is no longer in exec.inc: ...": a use of an entry whose notes
/// alone are kept at the end.
std::string gone_entry_used(std::string_view name);
/// "NAME is defined on line N of romcalls.h:", before the line.
std::string defined_on_line(std::string_view name, std::size_t line);
/// "There is no romcalls.h in FOLDER, ...".
std::string no_include_for_server(std::string_view folder);
/// "romcalls.h was not written by mkromcalls, ..." without ERROR.
inline constexpr std::string_view kServerForeign =
    "romcalls.h was not written by mkromcalls, so it holds no notes that "
    "mkromcalls can read.";
inline constexpr std::string_view kServerCannotRead =
    "Could not read romcalls.h, so no ROM call has notes to show.";
/// What ends the server, on standard error: a body of `asked` bytes past
/// the `most` a message may hold, a header past `most` bytes, and the
/// others.
std::string body_too_large(std::uint64_t asked, std::uint64_t most);
inline constexpr std::string_view kNoContentLength =
    "mkromcalls --language-server: a message's header gives no "
    "Content-Length, so the messages can no longer be told apart; the "
    "server ends.\n";
std::string header_too_long(std::size_t most);
inline constexpr std::string_view kInputEndedWithin =
    "mkromcalls --language-server: the input ended within a message; the "
    "server ends.\n";
inline constexpr std::string_view kInputUnreadable =
    "mkromcalls --language-server: standard input could not be read; the "
    "server ends.\n";
inline constexpr std::string_view kOutputUnwritable =
    "mkromcalls --language-server: standard output could not be written; "
    "the server ends.\n";
inline constexpr std::string_view kServerOutOfMemory =
    "mkromcalls --language-server: not enough memory; the server ends.\n";

// The command line's own: each refuses the whole line, and no file is read
// or written. What they echo is shown as given, but for its line ends,
// which become the message's own.

/// "ERROR : Unknown option X. ..."
std::string unknown_option(std::string_view option);
/// "ERROR : X needs a value ...": an option given last, without its value.
std::string missing_value(std::string_view option);
/// "ERROR : Unexpected argument X: ...": a word given to a run that reads
/// and writes only its own two files, which names -C.
std::string unexpected_word(std::string_view word);
/// "ERROR : -U needs a number of lines of context, not X. ..."
std::string bad_context(std::string_view value);
/// "ERROR : --renamed needs two names, OLD=NEW, not X. ..."
std::string bad_rename(std::string_view value);
/// "ERROR : X is named by more than one --renamed. ..."
std::string renamed_twice(std::string_view name);
/// "ERROR : X may be given only once. ..."
std::string given_twice(std::string_view option);
/// "ERROR : X does not go with this run: ...": an option of the runs that
/// keep notes given to another, or one beside --stats or --show.
std::string not_with_run(std::string_view option);
/// "ERROR : --show X names no entry: ...": a prefix alone, or nothing.
std::string no_name_to_show(std::string_view value);
/// "ERROR : --reference X: the page's name must end in .html ...": no
/// page's ending.
std::string bad_page_name(std::string_view value);
/// "ERROR : Could not enter the folder X given with -C."
std::string cannot_enter(std::string_view folder);

/// The usage text.
std::string_view help_text();
/// The version line and the credit line this build writes into romcalls.h.
std::string version_text();

// What --reference says of the page it writes, FILE.

/// "Wrote the reference of N entries to FILE."
std::string page_written(std::string_view file, std::size_t entries);
/// "FILE was up to date already: nothing was written."
std::string page_up_to_date(std::string_view file);
/// "ERROR : Could not write FILE; it was left as it was." (or, where there
/// was none, "; none was made").
std::string cannot_write_page(std::string_view file, bool was_there);
/// "ERROR : FILE changed while the page was made, so it was not replaced.
/// Run mkromcalls --reference again."
std::string page_changed(std::string_view file);
/// "ERROR : FILE is romcalls.h or exec.inc under another name: ..."
std::string page_is_a_source(std::string_view file);
/// "ERROR : COPY holds a complete page FILE from a run that did not finish
/// writing it. ..."
std::string page_copy_left(std::string_view copy, std::string_view file);
/// "ERROR : FILE was replaced, but its folder could not be synced: ..."
std::string page_not_durable(std::string_view file);

// The report of what a new list changed: a line for each change, then the
// empty line that ends every message.

/// `call_number` as the include file writes it: upper-case hexadecimal.
std::string call_number_text(std::uint32_t call_number);
/// The symbol of `call_number`, as the include file, a disassembly and a
/// debugger show it: "_ROM_CALL_" and its hexadecimal.
std::string rom_call_text(std::uint32_t call_number);

// Where `would` is true, a line tells what --keep-notes would do (for
// --check), not what it did.

/// "Gone: NAME (was _ROM_CALL_N); its notes are kept at the end of
/// romcalls.h.", the call number only where the old block gave one, the
/// notes only where they were kept ("would be kept").
std::string gone_line(std::string_view name,
                      std::optional<std::uint32_t> old_call_number,
                      bool notes_kept, bool would = false);
/// "Moved: NAME from _ROM_CALL_OLD to _ROM_CALL_NEW."
std::string moved_line(std::string_view name, std::uint32_t old_call_number,
                       std::uint32_t new_call_number);
/// "NAME is at _ROM_CALL_NEW; its old block gave no call number."
std::string unknown_move_line(std::string_view name,
                              std::uint32_t new_call_number);
/// "And N more entries whose old blocks gave no call number."
std::string more_unknown_moves_line(std::size_t count);
/// What entries gone or moved mean for programs: one line.
std::string what_it_means_line(bool gone, bool moved, bool would = false);
/// "Back: N entries take back their notes from the end of romcalls.h:
/// NAMES." with " and M more" where `names` holds only `shown` of the
/// `count`.
std::string came_back_line(std::size_t count, std::string_view names,
                           std::size_t shown, bool would = false);
/// "New: N entries: NAMES." with " and M more" where `names`, the names
/// joined by ", ", holds only `shown` of the `count`.
std::string new_entries_line(std::size_t count, std::string_view names,
                             std::size_t shown);
/// "OLD is gone and NEW is new at _ROM_CALL_N: if it was renamed,
/// mkromcalls --keep-notes --renamed OLD=NEW gives NEW its notes."
std::string rename_hint_line(std::string_view old_name,
                             std::string_view new_name,
                             std::uint32_t call_number);
/// "OLD's notes are kept at the end of romcalls.h, and NEW, at its call
/// number _ROM_CALL_N, has none: if it was renamed, mkromcalls
/// --keep-notes --renamed OLD=NEW gives NEW its notes."
std::string kept_rename_hint_line(std::string_view old_name,
                                  std::string_view new_name,
                                  std::uint32_t call_number);
/// "And N more gone entries have a new entry at their call number."
std::string more_rename_hints_line(std::size_t count);
/// "Renamed: NEW takes the notes of OLD." ("would take")
std::string renamed_line(std::string_view old_name, std::string_view new_name,
                         bool would = false);
/// "From FILE: N entries take their notes from there: NAMES." ("would
/// take"), with " and M more" where `names` holds only `shown`.
std::string from_other_line(std::string_view file, std::size_t count,
                            std::string_view names, std::size_t shown,
                            bool would = false);
/// "Different in FILE: the notes of N entries, which keep their own:
/// NAMES.", with " and M more" where `names` holds only `shown`.
std::string differ_from_other_line(std::string_view file, std::size_t count,
                                   std::string_view names, std::size_t shown);
/// "JUMP_TABLE_SIZE is now NEW (was OLD)." ("would be NEW (is OLD)")
std::string new_size_line(std::int32_t old_size, std::int32_t new_size,
                          bool would = false);
/// A line of a person's that uses gone entries `names`: "Gone entry NAME is
/// used on a line of yours, so romcalls.h does not assemble until it is
/// changed: LINE"
std::string uses_gone_line(std::string_view line,
                           const std::vector<std::string>& names,
                           bool would = false);
/// "And N more lines of yours use gone entries."
std::string more_uses_gone_line(std::size_t count, bool would = false);

// What the list holds that a person may not have meant: its records that
// give no entry or not the one they look like, and names given twice.

/// What is odd about a record of the list.
enum class OddRecord {
  kNameWithEquals,   ///< a name with = in it: no blanks around the =
  kNoValue,          ///< a name without a value
  kNoNumber,         ///< a value that is no decimal number
  kNulName,          ///< a name that begins with a NUL byte
  kNegative,         ///< a negative offset
  kPastTable,        ///< an offset past the jump table
  kOtherBase,        ///< 0x18, which reads as 0
  kTextAfterNumber,  ///< 12ab, which reads as 12
  kPast32Bits,       ///< a number past 32 bits, which reads as another
  kLongName,         ///< a name past 255 bytes, which reads as its start
  kCommentEntry,     ///< a comment line's last word, with a number after it
};
/// What the list's record on `line` is, how it reads: `text` as it stands,
/// its `name` and `value` as the scanner read them, the call number it
/// gives (an entry's), and `last_offset`, four times the jump-table size.
struct OddRecordLine {
  OddRecord kind = OddRecord::kNoValue;
  std::uint64_t line = 0;
  std::string_view text;
  std::string_view name;
  std::int32_t value = 0;
  std::uint32_t call_number = 0;
  std::uint32_t last_offset = 0;
};
/// "exec.inc, line N: TEXT gives no entry: WHY." or "... reads as NAME =
/// VALUE, at _ROM_CALL_N: WHY.", a line.
std::string odd_record_line(const OddRecordLine& record);
/// "And N more records of exec.inc give no entry, or not the one they look
/// like."
std::string more_odd_records_line(std::size_t count);
/// "NAME is given twice in exec.inc, at _ROM_CALL_A and _ROM_CALL_B:
/// romcalls.h then defines doorsos::NAME twice, which an assembler
/// refuses."
std::string given_twice_line(std::string_view name,
                             const std::vector<std::uint32_t>& calls);
/// "And N more names are given more than once in exec.inc."
std::string more_given_twice_line(std::size_t count);

/// What differs in a file where no entry is gone, moved or new.
struct WhatDiffers {
  std::size_t entries = 0;  ///< whose lines of the tool's differ
  std::string_view entry_names;
  std::size_t entries_shown = 0;
  bool header = false;
  bool credit_of_another_build = false;
  bool size_line = false;
  bool lines_retired = false;
  bool line_ends = false;
  bool unknown_moves = false;  ///< blocks that gave no call number, told
  bool notes_carried = false;  ///< notes renamed or taken from a file, told
};
/// "romcalls.h changes all the same: ..." ("would change"): what differs,
/// in one line.
std::string what_differs_line(const WhatDiffers& what, bool would = false);

inline constexpr std::string_view kNothingChangedLine =
    "No entry is gone, moved or new.\n";
inline constexpr std::string_view kReportEnd = "\n";

}  // namespace mkromcalls::messages

#endif  // MKROMCALLS_MESSAGES_MESSAGES_H_

// The fixed texts of the include file, in one place: the writer makes the
// file from them and the reader of an older file recognises them. Each is
// one line without its line end; the file ends every line in CR LF.
#ifndef MKROMCALLS_FORMAT_INCLUDE_FORMAT_H_
#define MKROMCALLS_FORMAT_INCLUDE_FORMAT_H_

#include <cstddef>
#include <iterator>
#include <string_view>

#include "format/author_credit.h"
#include "format/crlf.h"

// As literals, so that the writer can join them at compile time.
// clang-format off
#define MKROMCALLS_SEPARATOR_LINE ";--------------------------------------------------------------"
#define MKROMCALLS_TITLE_LINE "; TI-92+ ROM Entry Points"
#define MKROMCALLS_SOURCE_LINE ";Created from the exec.inc file of Texas Instrument (c)"
#define MKROMCALLS_USE_LINE ";Can be used with Korvane or DoorsOS"
#define MKROMCALLS_CREDIT_LINE "; " MKROMCALLS_AUTHOR "  -  " MKROMCALLS_CONTACT
#define MKROMCALLS_SIZE_EQUATE "JUMP_TABLE_SIZE\tequ\t"
#define MKROMCALLS_SIZE_BETWEEN "\t\t;"
#define MKROMCALLS_FUNCTION_START "; Function : "
#define MKROMCALLS_FUNCTION_END " (  )"
#define MKROMCALLS_NOTE_USE "; Use : "
#define MKROMCALLS_NOTE_INPUT ";Input> "
#define MKROMCALLS_NOTE_OUTPUT ";Out>   "
#define MKROMCALLS_DOORSOS_PREFIX "doorsos::"
#define MKROMCALLS_DOORSOS_PAD " "
#define MKROMCALLS_TIOS_PREFIX "tios::"
#define MKROMCALLS_TIOS_PAD "    "
#define MKROMCALLS_ROMFUNC_PREFIX "romfunc::"
#define MKROMCALLS_ROMFUNC_PAD " "
#define MKROMCALLS_CALL_PREFIX "_ROM_CALL_"
#define MKROMCALLS_EQUATE_VALUE "\tequ\t" MKROMCALLS_CALL_PREFIX
#define MKROMCALLS_COMMENT_GAP "\t"
// clang-format on

namespace mkromcalls::include_format {

inline constexpr std::string_view kSeparatorLine = MKROMCALLS_SEPARATOR_LINE;
inline constexpr std::string_view kTitleLine = MKROMCALLS_TITLE_LINE;
inline constexpr std::string_view kCreditLine = MKROMCALLS_CREDIT_LINE;
/// The header line before the credit line but for a lone `;`.
inline constexpr std::string_view kUseLine = MKROMCALLS_USE_LINE;
inline constexpr std::string_view kSizeEquate = MKROMCALLS_SIZE_EQUATE;
/// What stands between the size in decimal and in hexadecimal.
inline constexpr std::string_view kSizeBetween = MKROMCALLS_SIZE_BETWEEN;
inline constexpr std::string_view kFunctionStart = MKROMCALLS_FUNCTION_START;
inline constexpr std::string_view kFunctionEnd = MKROMCALLS_FUNCTION_END;

/// The lines of an entry's comment block after its "; Function :" line, as
/// the tool writes them for a person to fill in.
inline constexpr std::string_view kNoteTemplateTail[] = {
    ";", MKROMCALLS_NOTE_USE, ";", MKROMCALLS_NOTE_INPUT,
    MKROMCALLS_NOTE_OUTPUT};

/// One of the three equates of an entry: the prefix before the name, the
/// blanks after it, then kEquateValue and the call number.
struct EquateForm {
  std::string_view prefix;
  std::string_view pad;
};
inline constexpr EquateForm kEquateForms[] = {
    {MKROMCALLS_DOORSOS_PREFIX, MKROMCALLS_DOORSOS_PAD},
    {MKROMCALLS_TIOS_PREFIX, MKROMCALLS_TIOS_PAD},
    {MKROMCALLS_ROMFUNC_PREFIX, MKROMCALLS_ROMFUNC_PAD},
};
inline constexpr std::string_view kEquateValue = MKROMCALLS_EQUATE_VALUE;
/// What an equate's value is: this, then the call number in hexadecimal.
inline constexpr std::string_view kCallPrefix = MKROMCALLS_CALL_PREFIX;
/// What stands between an equate and a comment a person put on it.
inline constexpr std::string_view kCommentGap = MKROMCALLS_COMMENT_GAP;

/// The header's fixed lines between its title and its size equate, each
/// of which a person may have changed in white space or followed with a
/// comment; the credit line and the separator come too, apart.
inline constexpr std::string_view kHeaderLines[] = {
    ";",
    MKROMCALLS_SOURCE_LINE,
    MKROMCALLS_USE_LINE,
    ";",
};

/// The header's lines in order, up to the size equate, which follows them.
inline constexpr std::string_view kHeaderFixedLines[] = {
    MKROMCALLS_SEPARATOR_LINE,
    MKROMCALLS_TITLE_LINE,
    ";",
    MKROMCALLS_SOURCE_LINE,
    MKROMCALLS_USE_LINE,
    ";",
    kCreditLine,
    MKROMCALLS_SEPARATOR_LINE,
    "",
};
/// The places of some of them.
inline constexpr std::size_t kHeaderTitle = 1;
inline constexpr std::size_t kHeaderCredit = 6;
inline constexpr std::size_t kHeaderClosing = 7;
inline constexpr std::size_t kHeaderEmpty = 8;
/// The header's lines with the size equate, which is the last.
inline constexpr std::size_t kHeaderLineCount =
    std::size(kHeaderFixedLines) + 1;
inline constexpr std::size_t kHeaderSize = kHeaderLineCount - 1;

// clang-format off
#define MKROMCALLS_LINE(text) text "\n"
/// An entry block as the tool writes it, lines 1 to 11 (the comment block
/// and the three equates) then its empty line, cut where the name and the
/// call number go, with CR LF line ends.
inline constexpr auto kEntryStart =
    crlf(MKROMCALLS_LINE(MKROMCALLS_SEPARATOR_LINE) MKROMCALLS_FUNCTION_START);
inline constexpr auto kEntryAfterCommentName = crlf(
    MKROMCALLS_LINE(MKROMCALLS_FUNCTION_END)
    MKROMCALLS_LINE(";")
    MKROMCALLS_LINE(MKROMCALLS_NOTE_USE)
    MKROMCALLS_LINE(";")
    MKROMCALLS_LINE(MKROMCALLS_NOTE_INPUT)
    MKROMCALLS_LINE(MKROMCALLS_NOTE_OUTPUT));
inline constexpr auto kEquatesStart =
    crlf(MKROMCALLS_LINE(MKROMCALLS_SEPARATOR_LINE) MKROMCALLS_DOORSOS_PREFIX);
inline constexpr auto kDoorsosEquate =
    crlf(MKROMCALLS_DOORSOS_PAD MKROMCALLS_EQUATE_VALUE);
inline constexpr auto kTiosPrefix = crlf("\n" MKROMCALLS_TIOS_PREFIX);
inline constexpr auto kTiosEquate = crlf(MKROMCALLS_TIOS_PAD MKROMCALLS_EQUATE_VALUE);
inline constexpr auto kRomfuncPrefix = crlf("\n" MKROMCALLS_ROMFUNC_PREFIX);
inline constexpr auto kRomfuncEquate =
    crlf(MKROMCALLS_ROMFUNC_PAD MKROMCALLS_EQUATE_VALUE);
inline constexpr auto kEntryEnd = crlf("\n\n");
// The same without the block's empty line.
inline constexpr auto kEquatesEnd = crlf("\n");

#undef MKROMCALLS_LINE
// clang-format on

/// Goes before a line of an older file's that defined one of the tool's
/// symbols outside a block's equates, where the new file defines it anew:
/// kept as a comment, it is still there to read but defines nothing.
inline constexpr std::string_view kRetiredLine = ";";

// The section at the end of a file written with --keep-notes, for the notes
// of entries that are no longer in the list. It holds comment lines only,
// so that the file still assembles.

/// The section's opening lines; the first marks where it begins.
inline constexpr std::string_view kKeptNotesHeading[] = {
    ";==============================================================",
    "; Notes of entries that are no longer in exec.inc, kept by",
    "; mkromcalls --keep-notes. An entry of the same name that comes back",
    "; gets its notes back.",
    ";==============================================================",
};
/// Begins one set of kept notes; the entry's name follows, then, where its
/// block gave one, the call number it stood at between these two.
inline constexpr std::string_view kKeptNotesName = ";@ ";
inline constexpr std::string_view kKeptNotesCallStart = " (was ";
inline constexpr std::string_view kKeptNotesCallEnd = ")";
/// Begins each kept note line; the line as it stood in the block follows.
inline constexpr std::string_view kKeptNoteLine = ";|";

}  // namespace mkromcalls::include_format

#endif  // MKROMCALLS_FORMAT_INCLUDE_FORMAT_H_

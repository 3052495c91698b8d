// The tool's run: the search for the jump-table size, the conversion of the
// records after it, and the whole run over the two files in the current
// directory.
#ifndef MKROMCALLS_RUNS_RUN_H_
#define MKROMCALLS_RUNS_RUN_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "files/file_streams.h"
#include "format/include_writer.h"
#include "format/scanner.h"

namespace mkromcalls {

class ChangeReport;
class OldNotes;

/// The two files of a run, in the current directory.
inline constexpr char kEntryListPath[] = "exec.inc";
inline constexpr char kIncludeFilePath[] = "romcalls.h";

/// What the search for the JUMP_TABLE_SIZE record found.
struct KeySearch {
  enum class Outcome {
    kFound,        ///< the key, and a jump-table size
    kNoKey,        ///< the input ended before the key
    kNoSizeValue,  ///< the key, but no number converted up to it
  };
  Outcome outcome = Outcome::kNoKey;
  /// The key record's number or, when that did not convert, the latest
  /// number converted before it; meaningful with kFound only.
  std::int32_t jump_table_size = 0;
};

/// Scans records up to and including the first one named JUMP_TABLE_SIZE.
KeySearch find_jump_table_size(TextReader& input);

/// The offset that stands for "no number" in a scan of the conversion.
inline constexpr std::uint32_t kNoOffset = 0x0FFFFFFF;

/// Writes the header and an entry block for every further record that has a
/// name, a number and an offset within four times the jump-table size; reads
/// to the end of the input. With `old_notes`, each block carries over what
/// a person wrote in the older file, the text and notes that found no
/// entry close the file, and `report`, when given, learns what changed.
void convert_entries(TextReader& input, BlockWriter& out,
                     std::int32_t jump_table_size,
                     OldNotes* old_notes = nullptr,
                     ChangeReport* report = nullptr);

/// How a whole conversion went.
struct ConversionResult {
  KeySearch::Outcome outcome = KeySearch::Outcome::kNoKey;
  bool read_failed = false;   ///< the input ended at a failed read
  bool write_failed = false;  ///< some output could not be written
  /// No memory for the read and write buffers: nothing was read or written.
  bool out_of_memory = false;
};

/// Converts the whole list from `source` into `sink`: nothing at all unless
/// the key and a size are found, or when the buffers cannot be had. Calls
/// `on_key_found`, when given, before the header is written; keeps the
/// notes of `old_notes` and tells `report` what changed, when given. The
/// sink is neither flushed further nor closed.
ConversionResult convert(ByteSource& source, ByteSink& sink,
                         void (*on_key_found)() = nullptr,
                         OldNotes* old_notes = nullptr,
                         ChangeReport* report = nullptr);

/// The same conversion from bytes in memory into `include_file`.
ConversionResult convert_in_memory(std::string_view list,
                                   std::string& include_file,
                                   OldNotes* old_notes = nullptr,
                                   ChangeReport* report = nullptr);

// The steps that every run shares; each says on standard output what went
// wrong.

/// Opens exec.inc into `entry_list`; false, and says why, when it cannot be
/// opened (for lack of memory, or at all) or is romcalls.h under another
/// name. Tells `include_found`, when given, whether a romcalls.h is there.
bool open_entry_list(InputFile& entry_list, bool* include_found = nullptr);

/// Says what went wrong in a conversion, in the plain run's words and
/// order: no key or no size, the output not `written`, a failed read.
void report_failures(const ConversionResult& result, bool written);

/// Says that the key was found and the include file is being written.
void print_processing();

/// The whole run: reads exec.inc, writes romcalls.h, reports on standard
/// output. Where romcalls.h holds a person's notes, it first keeps a copy
/// beside it (see backup_copy.h), and where that cannot be made it leaves
/// romcalls.h as it was. Returns the exit status, which is always 0. `quiet`:
/// nothing is printed but the ERROR messages and the line that says where a
/// copy of notes is. Expects `guard_writes` to have been called.
int run_converter(bool quiet = false);

}  // namespace mkromcalls

#endif  // MKROMCALLS_RUNS_RUN_H_

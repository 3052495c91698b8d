// The conversion every run makes: the search for the jump-table size, then
// the records after it turned into the include file's blocks, with what an
// older file carries over where there is one. It prints nothing.
#ifndef MKROMCALLS_RUNS_CONVERSION_H_
#define MKROMCALLS_RUNS_CONVERSION_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/byte_streams.h"
#include "format/entry_list.h"
#include "format/include_writer.h"
#include "format/scanner.h"

namespace mkromcalls {

class ChangeReport;
class OldNotes;
class RecordSurvey;

/// How a whole conversion went.
struct ConversionResult {
  KeySearch::Outcome outcome = KeySearch::Outcome::kNoKey;
  bool read_failed = false;   ///< the input ended at a failed read
  bool write_failed = false;  ///< some output could not be written
  /// No memory for the read and write buffers: nothing was read or written.
  bool out_of_memory = false;
  // With an older file's notes:
  /// Entries given notes that differ from the fresh template in more than
  /// white space.
  std::size_t entries_given_notes = 0;
  /// Sets of notes at the end of the new file: those the old one kept
  /// there, which no entry took back, and those of entries gone now.
  std::size_t sets_kept_before = 0;
  std::size_t sets_of_gone_entries = 0;
};

/// Writes the header and an entry block for every further record that has a
/// name, a number and an offset within four times the jump-table size; reads
/// to the end of the input. With `old_notes`, each block carries over what
/// a person wrote in the older file, the text and notes that found no
/// entry close the file, and `report`, when given, learns what changed.
/// `result`, when given, learns what was carried over, and `survey` sees
/// every record after the key.
void convert_entries(TextReader& input, BlockWriter& out,
                     std::int32_t jump_table_size,
                     OldNotes* old_notes = nullptr,
                     ChangeReport* report = nullptr,
                     ConversionResult* result = nullptr,
                     RecordSurvey* survey = nullptr);

/// Converts the whole list from `source` into `sink`: nothing at all unless
/// the key and a size are found, or when the buffers cannot be had. Calls
/// `on_key_found`, when given, before the header is written; keeps the
/// notes of `old_notes` and tells `report` what changed, when given; shows
/// `survey` every record after the key. The sink is neither flushed
/// further nor closed.
ConversionResult convert(ByteSource& source, ByteSink& sink,
                         void (*on_key_found)() = nullptr,
                         OldNotes* old_notes = nullptr,
                         ChangeReport* report = nullptr,
                         RecordSurvey* survey = nullptr);

/// The same conversion from bytes in memory into `include_file`.
ConversionResult convert_in_memory(std::string_view list,
                                   std::string& include_file,
                                   OldNotes* old_notes = nullptr,
                                   ChangeReport* report = nullptr,
                                   RecordSurvey* survey = nullptr);

}  // namespace mkromcalls

#endif  // MKROMCALLS_RUNS_CONVERSION_H_

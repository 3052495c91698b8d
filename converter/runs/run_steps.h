// The steps that every run shares, over the two files in the current
// folder; each says on standard output what went wrong.
#ifndef MKROMCALLS_RUNS_RUN_STEPS_H_
#define MKROMCALLS_RUNS_RUN_STEPS_H_

#include <memory>

#include "files/file_streams.h"
#include "old_file/old_notes.h"
#include "runs/conversion.h"

namespace mkromcalls {

/// The two files of a run, in the current directory.
inline constexpr char kEntryListPath[] = "exec.inc";
inline constexpr char kIncludeFilePath[] = "romcalls.h";

/// Opens exec.inc into `entry_list`; false, and says why, when it cannot be
/// opened (for lack of memory, or at all) or is romcalls.h under another
/// name. Tells `include_found`, when given, whether a romcalls.h is there.
bool open_entry_list(InputFile& entry_list, bool* include_found = nullptr);

/// Opens romcalls.h into `file` and begins to read its notes into `notes`,
/// all of them where `whole`; false, having said why, when it cannot be
/// read or the tool did not write it. It may throw std::bad_alloc.
bool read_include_notes(InputFile& file, std::unique_ptr<OldNotes>& notes,
                        bool whole);

/// Says what went wrong in a conversion, in the plain run's words and
/// order: no key or no size, the output not `written`, a failed read.
void report_failures(const ConversionResult& result, bool written);

/// Says that the key was found and the include file is being written.
void print_processing();

}  // namespace mkromcalls

#endif  // MKROMCALLS_RUNS_RUN_STEPS_H_

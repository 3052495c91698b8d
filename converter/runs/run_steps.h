// The steps that every run shares, over the two files in the current
// folder; each says on standard output what went wrong.
#ifndef MKROMCALLS_RUNS_RUN_STEPS_H_
#define MKROMCALLS_RUNS_RUN_STEPS_H_

#include "files/file_streams.h"
#include "runs/conversion.h"

namespace mkromcalls {

/// The two files of a run, in the current directory.
inline constexpr char kEntryListPath[] = "exec.inc";
inline constexpr char kIncludeFilePath[] = "romcalls.h";

/// Opens exec.inc into `entry_list`; false, and says why, when it cannot be
/// opened (for lack of memory, or at all) or is romcalls.h under another
/// name. Tells `include_found`, when given, whether a romcalls.h is there.
bool open_entry_list(InputFile& entry_list, bool* include_found = nullptr);

/// Says what went wrong in a conversion, in the plain run's words and
/// order: no key or no size, the output not `written`, a failed read.
void report_failures(const ConversionResult& result, bool written);

/// Says that the key was found and the include file is being written.
void print_processing();

}  // namespace mkromcalls

#endif  // MKROMCALLS_RUNS_RUN_STEPS_H_

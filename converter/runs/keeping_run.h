// The run that keeps notes: romcalls.h is made anew from exec.inc and what
// people wrote in the romcalls.h there, and replaces it only once complete
// and only where it differs; and the check of whether it is up to date.
#ifndef MKROMCALLS_RUNS_KEEPING_RUN_H_
#define MKROMCALLS_RUNS_KEEPING_RUN_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "old_file/renames.h"
#include "report/unified_diff.h"

namespace mkromcalls {

/// What a run that keeps notes, or checks, is asked for.
struct KeepingOptions {
  /// Nothing is printed but the ERROR messages (and the diff, or the line
  /// that stands for it).
  bool quiet = false;
  /// The check also shows the change, with `context` lines around each.
  bool diff = false;
  std::size_t context = kDiffContextLines;
  /// Entries that take the notes of an old name (--renamed).
  std::vector<Rename> renames;
  /// The include file to take notes from for entries that have none
  /// (--notes-from), when `notes_from_given`.
  std::string_view notes_from;
  bool notes_from_given = false;
};

/// The run of --keep-notes: reads exec.inc and romcalls.h, writes the new
/// version beside romcalls.h and puts it in its place, unless it is the
/// file as it stands, and reports on standard output what it kept and what
/// the new list changed. On any failure romcalls.h stays as it was. Returns
/// the exit status: 0 when romcalls.h is the new version, 1 after any
/// ERROR (a rename that cannot be made, another file that cannot be read
/// or that the tool did not write, among them). Expects `guard_writes` to
/// have been called.
int run_converter_keeping_notes(const KeepingOptions& options);

/// The run of --check: reads exec.inc and romcalls.h as --keep-notes does,
/// writes nothing, and reports whether --keep-notes would change
/// romcalls.h and what the new list changed; with `diff`, then prints the
/// change as a unified diff of romcalls.h against the new version, with
/// `context` lines of context (of files up to kMostShownInDiff bytes, and
/// where memory allows; otherwise one line says why not). Short of memory
/// anywhere it says so, and never ends otherwise than by its status.
/// Returns the exit status: 0 up to date, 1 it would change (or make)
/// romcalls.h, 2 when it cannot tell or is refused as --keep-notes would
/// be.
int run_check(const KeepingOptions& options);

/// The largest romcalls.h, and new version, that --diff shows: both are
/// held in memory.
inline constexpr std::size_t kMostShownInDiff = std::size_t{64} * 1024 * 1024;

}  // namespace mkromcalls

#endif  // MKROMCALLS_RUNS_KEEPING_RUN_H_

// The plain run: exec.inc into romcalls.h, as the tool always did, over a
// file that holds notes only once a copy of it is kept.
#ifndef MKROMCALLS_RUNS_PLAIN_RUN_H_
#define MKROMCALLS_RUNS_PLAIN_RUN_H_

namespace mkromcalls {

/// The whole run: reads exec.inc, writes romcalls.h, reports on standard
/// output. Where romcalls.h holds a person's notes, it first keeps a copy
/// beside it (see backup_copy.h), and where that cannot be made it leaves
/// romcalls.h as it was. Returns the exit status, which is always 0. `quiet`:
/// nothing is printed but the ERROR messages and the line that says where a
/// copy of notes is. Expects `guard_writes` to have been called.
int run_converter(bool quiet = false);

}  // namespace mkromcalls

#endif  // MKROMCALLS_RUNS_PLAIN_RUN_H_

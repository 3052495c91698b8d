// The run that keeps notes: romcalls.h is made anew from exec.inc and what
// people wrote in the romcalls.h there, and replaces it only once complete.
#ifndef MKROMCALLS_KEEPING_RUN_H_
#define MKROMCALLS_KEEPING_RUN_H_

namespace mkromcalls {

/// The run of --keep-notes: reads exec.inc and romcalls.h, writes the new
/// version beside romcalls.h and puts it in its place, and reports on
/// standard output. On any failure romcalls.h stays as it was. Returns the
/// exit status. Expects `guard_writes` to have been called.
int run_converter_keeping_notes();

}  // namespace mkromcalls

#endif  // MKROMCALLS_KEEPING_RUN_H_

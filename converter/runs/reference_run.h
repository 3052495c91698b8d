// The run of --reference: a page of every entry with its notes, to browse
// or to put beside the sources on a forge, written whole or not at all.
#ifndef MKROMCALLS_RUNS_REFERENCE_RUN_H_
#define MKROMCALLS_RUNS_REFERENCE_RUN_H_

#include <string_view>

namespace mkromcalls {

/// Reads exec.inc and romcalls.h as --stats does (the page of the list
/// alone where there is no romcalls.h), and writes `path`, whose ending
/// picks the format (.html or .htm, .md), in its place only once it is
/// whole, and not at all where it holds the page already; says so, unless
/// `quiet`. Returns 0, or 2 (as --stats does) when a file cannot be read,
/// romcalls.h is not the tool's, or the page cannot be written, having
/// said why; the page then is as it was.
int run_reference(std::string_view path, bool quiet);

}  // namespace mkromcalls

#endif  // MKROMCALLS_RUNS_REFERENCE_RUN_H_

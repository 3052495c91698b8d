// The runs that read the notes of romcalls.h and write nothing: --stats,
// which counts how far the documenting has come, and --show, which prints
// one entry's block where a person writes code.
#ifndef MKROMCALLS_RUNS_NOTES_SURVEY_H_
#define MKROMCALLS_RUNS_NOTES_SURVEY_H_

#include <string_view>

namespace mkromcalls {

/// The run of --stats: reads exec.inc and romcalls.h, and says how many
/// entries of the list have notes (or comments, or lines of a person's in
/// their blocks), how many have none, naming the first of them, and how
/// many sets of notes are kept at the end. Returns 0, or 2 (as --check
/// does) when a file cannot be read or romcalls.h is not the tool's.
int run_stats();

/// The run of --show: prints the block of the entry `name` in romcalls.h,
/// its notes and its equates, with the platform's line ends; `name` may
/// carry one of the equates' prefixes (doorsos::NAME). Where the name has
/// only notes kept at the end, those. Returns 0; 1 when romcalls.h holds
/// no such name, having named the closest; 2 when romcalls.h cannot be
/// read or is not the tool's.
int run_show(std::string_view name);

}  // namespace mkromcalls

#endif  // MKROMCALLS_RUNS_NOTES_SURVEY_H_

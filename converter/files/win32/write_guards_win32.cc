#include "files/write_guards.h"

namespace mkromcalls {

// Windows raises no signal for a failed write, and its C runtime keeps the
// three standard descriptors reserved even when they have no handle, so an
// opened file never takes their number.
void guard_writes() {}

}  // namespace mkromcalls

#include "run.h"

// Arguments and the environment are ignored: the tool works on the current
// directory only.
int main() { return mkromcalls::run_converter(); }

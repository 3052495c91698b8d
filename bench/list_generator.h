// Realistic entry lists of any length, for the benchmarks.
#ifndef MKROMCALLS_BENCH_LIST_GENERATOR_H_
#define MKROMCALLS_BENCH_LIST_GENERATOR_H_

#include <cstdint>
#include <string>

namespace mkromcalls::bench {

/// An entry list of `records` records after a JUMP_TABLE_SIZE record that
/// covers them all: made-up names of 4 to 30 characters, offsets four bytes
/// apart, CR LF line ends, and now and then a comment and a blank line. The
/// same `records` always gives the same bytes.
std::string generate_list(std::uint32_t records);

}  // namespace mkromcalls::bench

#endif  // MKROMCALLS_BENCH_LIST_GENERATOR_H_

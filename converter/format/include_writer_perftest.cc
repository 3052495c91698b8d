// How fast the writer produces the include file for a million entries.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "format/include_writer.h"
#include "format/scanner.h"
#include "list_generator.h"

namespace mkromcalls {
namespace {

// Counts the bytes handed over and drops them, so that only the writer is
// timed.
class CountingSink : public ByteSink {
 public:
  bool write(const char*, std::size_t size) override {
    bytes += size;
    return true;
  }
  std::size_t bytes = 0;
};

// Names as a real list has them: the first few thousand of the generated
// list, cycled.
std::vector<EntryName> realistic_names() {
  const std::string list = bench::generate_list(4096);
  MemorySource source(list);
  const auto input = std::make_unique<TextReader>(source);
  std::vector<EntryName> names;
  scan_result scan;
  do {
    read_entry(*input, scan);
    if (scan.count == 2) names.push_back(scan.name);
  } while (scan.count != -1);
  return names;
}

void BM_WriteMillionEntries(benchmark::State& state) {
  const std::vector<EntryName> names = realistic_names();
  std::size_t bytes = 0;
  for (auto _ : state) {
    CountingSink sink;
    const auto out = std::make_unique<BlockWriter>(sink);
    write_header(*out, 1'000'000);
    for (std::uint32_t call = 0; call < 1'000'000; ++call) {
      write_entry(*out, names[call % names.size()], call);
    }
    out->flush();
    bytes = sink.bytes;
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteMillionEntries)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mkromcalls

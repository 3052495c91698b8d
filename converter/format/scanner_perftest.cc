// How fast the scanner reads a list of a million records from memory.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "format/scanner.h"
#include "list_generator.h"

namespace mkromcalls {
namespace {

const std::string& million_record_list() {
  static const std::string list = bench::generate_list(1'000'000);
  return list;
}

void BM_ScanMillionRecords(benchmark::State& state) {
  const std::string& list = million_record_list();
  for (auto _ : state) {
    MemorySource source(list);
    const auto input = std::make_unique<TextReader>(source);
    scan_result scan;
    std::size_t records = 0;
    do {
      read_entry(*input, scan);
      records += scan.count == 2;
    } while (scan.count != -1);
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * list.size()));
}
BENCHMARK(BM_ScanMillionRecords)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mkromcalls

// Arbitrary bytes through the scanner, to the end and past it: every scan
// keeps the promises of scan_result, and cutting the input into small blocks
// changes nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "byte_sources.h"
#include "format/scanner.h"
#include "fuzz_check.h"
#include "include_parser.h"

using mkromcalls::MemorySource;
using mkromcalls::scan_result;
using mkromcalls::TextReader;

namespace {

bool same(const scan_result& a, const scan_result& b) {
  return a.count == b.count && a.name.view() == b.name.view() &&
         a.value == b.value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  MemorySource whole_source(bytes);
  mkromcalls::testing_support::ChunkedSource chunked_source(
      bytes, mkromcalls::fuzzing::block_size_for(bytes));
  const auto whole = std::make_unique<TextReader>(whole_source);
  const auto chunked = std::make_unique<TextReader>(chunked_source);

  scan_result scan;
  scan_result chunked_scan;
  std::size_t scans = 0;
  do {
    const scan_result before = scan;
    read_entry(*whole, scan);
    read_entry(*chunked, chunked_scan);
    FUZZ_CHECK(same(scan, chunked_scan));
    FUZZ_CHECK(scan.count == -1 || scan.count == 1 || scan.count == 2);
    FUZZ_CHECK(scan.name.view().size() <= mkromcalls::kMaxNameLength);
    for (char c : scan.name.view())
      FUZZ_CHECK(mkromcalls::testing_support::is_name_byte(c));
    if (scan.count == -1) FUZZ_CHECK(scan.name.view() == before.name.view());
    if (scan.count != 2) FUZZ_CHECK(scan.value == before.value);
    // Every scan but the last takes at least one byte, so the scans end.
    FUZZ_CHECK(++scans <= size + 1);
  } while (scan.count != -1);

  FUZZ_CHECK(!whole->read_failed());
  for (int again = 0; again < 3; ++again) {
    scan_result after = scan;
    read_entry(*whole, after);
    FUZZ_CHECK(after.count == -1 && same(after, scan));
  }
  return 0;
}

// Arbitrary bytes through the whole conversion: the result is empty or a
// well-formed include file whose every entry lies within the jump table, and
// the same whatever the block size of the input, and with the survey of the
// list's records watching it, which tells of no more records than there are
// and of a name given twice only where the file defines one twice.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "byte_sources.h"
#include "files/file_at_offsets.h"
#include "format/include_writer.h"
#include "fuzz_check.h"
#include "include_parser.h"
#include "report/record_survey.h"
#include "runs/conversion.h"

namespace {

// The length of the header block, the first eleven lines.
std::size_t header_size(const std::string& bytes) {
  std::size_t at = 0;
  for (int line = 0; line < 11; ++line) at = bytes.find("\r\n", at) + 2;
  return at;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string output;
  const mkromcalls::ConversionResult result =
      mkromcalls::convert_in_memory(bytes, output);
  FUZZ_CHECK(!result.read_failed && !result.write_failed);

  mkromcalls::testing_support::ChunkedSource chunked_source(
      bytes, mkromcalls::fuzzing::block_size_for(bytes));
  mkromcalls::StringSink chunked_output;
  mkromcalls::convert(chunked_source, chunked_output);
  FUZZ_CHECK(chunked_output.bytes == output);

  // The survey looks, and changes nothing of what is written, read in any
  // blocks.
  const mkromcalls::MemoryAtOffsets list_bytes(bytes);
  mkromcalls::RecordSurvey survey(list_bytes);
  mkromcalls::testing_support::ChunkedSource surveyed_source(
      bytes, mkromcalls::fuzzing::block_size_for(bytes));
  mkromcalls::StringSink surveyed_output;
  mkromcalls::convert(surveyed_source, surveyed_output, nullptr, nullptr,
                      nullptr, &survey);
  FUZZ_CHECK(surveyed_output.bytes == output);
  const std::string told = survey.text();
  FUZZ_CHECK(told.empty() ==
             (survey.odd_records() == 0 && !survey.names_given_twice()));

  const bool found = result.outcome == mkromcalls::KeySearch::Outcome::kFound;
  FUZZ_CHECK(found == !output.empty());
  if (output.empty()) return 0;

  std::string error;
  const auto parsed =
      mkromcalls::testing_support::parse_include_file(output, error);
  if (!parsed) std::fprintf(stderr, "format: %s\n", error.c_str());
  FUZZ_CHECK(parsed.has_value());

  const std::uint32_t limit =
      static_cast<std::uint32_t>(parsed->jump_table_size) * 4u;
  std::size_t expected_size = header_size(output);
  for (const auto& entry : parsed->entries) {
    FUZZ_CHECK(entry.call_number <= limit / 4);
    std::size_t digits = 0;
    for (std::uint32_t n = entry.call_number; digits == 0 || n != 0; n >>= 4) {
      ++digits;
    }
    expected_size += 269 + 4 * entry.name.size() + 3 * digits;
  }
  FUZZ_CHECK(expected_size == output.size());

  // A name given twice is one the file defines twice.
  std::set<std::string> names;
  bool repeated = false;
  for (const auto& entry : parsed->entries) {
    repeated = !names.insert(entry.name).second || repeated;
  }
  FUZZ_CHECK(repeated == survey.names_given_twice());
  return 0;
}

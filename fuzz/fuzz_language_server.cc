// Arbitrary bytes through the language server as they would come on its
// standard input: the message reader, read a few bytes at a time, and the
// server, which answers every message whole, over a romcalls.h with notes.
// Every answer is JSON of the protocol's, and nothing but running short of
// memory throws; the stream read in one piece or in blocks gives the same
// messages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "byte_sources.h"
#include "files/byte_streams.h"
#include "format/entry_name.h"
#include "format/include_writer.h"
#include "fuzz_check.h"
#include "server/language_server.h"
#include "server/message_reader.h"

namespace {

using mkromcalls::server::LanguageServer;
using mkromcalls::server::MessageReader;

// A workspace with a romcalls.h of three entries, one with notes, made
// once and removed as the fuzzer ends.
class Workspace {
 public:
  Workspace() {
    folder_ =
        std::filesystem::temp_directory_path() /
        ("mkromcalls_fuzz_server_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder_);
    mkromcalls::StringSink sink;
    {
      const auto out = std::make_unique<mkromcalls::BlockWriter>(sink);
      mkromcalls::write_header(*out, 100);
      mkromcalls::write_entry(*out, mkromcalls::EntryName("ALPHA"), 1);
      mkromcalls::EntryNotes notes;
      notes.lines = std::string_view(
          "; Function : BETA (short x)\r\n;\r\n; Use : draws ``` <b>\r\n"
          ";\r\n;Input> x\r\n;Out>   \r\n");
      mkromcalls::write_entry(*out, mkromcalls::EntryName("BETA"), 2, notes);
      mkromcalls::write_empty_line(*out);
      mkromcalls::write_entry(*out, mkromcalls::EntryName("GAMMA"), 3);
      out->put("MY_BETA\tequ\ttios::BETA+2\r\n");
      out->flush();
    }
    std::ofstream(folder_ / "romcalls.h", std::ios::binary) << sink.bytes;
  }
  ~Workspace() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string folder() const { return folder_.string(); }

 private:
  std::filesystem::path folder_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static const Workspace workspace;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  mkromcalls::MemorySource whole_source(bytes);
  mkromcalls::testing_support::ChunkedSource chunked_source(
      bytes, mkromcalls::fuzzing::block_size_for(bytes));
  const auto whole = std::make_unique<MessageReader>(whole_source);
  const auto chunked = std::make_unique<MessageReader>(chunked_source);
  LanguageServer server(workspace.folder(), true);
  std::vector<std::string> out;
  for (;;) {
    const MessageReader::Outcome outcome = whole->next();
    FUZZ_CHECK(chunked->next() == outcome);
    if (outcome != MessageReader::Outcome::kMessage) break;
    FUZZ_CHECK(chunked->body() == whole->body());
    out.clear();
    try {
      server.handle(whole->body(), out);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    for (const std::string& body : out) {
      const nlohmann::json sent = nlohmann::json::parse(body, nullptr, false);
      FUZZ_CHECK(!sent.is_discarded());
      FUZZ_CHECK(sent.is_object() && sent["jsonrpc"] == "2.0");
      FUZZ_CHECK(sent.contains("id") != sent.contains("method"));
    }
    if (server.exited()) break;
  }
  return 0;
}

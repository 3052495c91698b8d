/*
 * Checks reads at offsets, from a file on disk and from memory, against the same bytes held in a
 * string. One helper reads both through their common base, so the two are held to the same
 * behaviour. Further tests read one open file from several threads, try paths that must not open,
 * and read from the start as a stream.
 */
#include "files/file_at_offsets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "test_folders.h"

namespace mkromcalls {
namespace {

namespace fs = std::filesystem;

class FileAtOffsetsTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing_support::make_test_folder("offsets");
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

// What `bytes` hold from `offset`, read `capacity` at a time.
std::string read_from(const BytesAtOffsets& bytes, std::uint64_t offset,
                      std::size_t capacity) {
  std::string read;
  std::vector<char> buffer(capacity);
  // Ends on 0 and on -1 alike, so a failed read shows up as a result that is too short.
  for (std::ptrdiff_t size;
       (size = bytes.read_at(offset, buffer.data(), capacity)) > 0;) {
    read.append(buffer.data(), static_cast<std::size_t>(size));
    offset += static_cast<std::uint64_t>(size);
  }
  return read;
}

TEST_F(FileAtOffsetsTest, AFileReadsAtAnyOffsetAsMemoryDoes) {
  std::string bytes;
  for (int at = 0; at < 100000; ++at) bytes += static_cast<char>(at * 7);
  const fs::path path = folder_ / "romcalls.h";
  testing_support::write_bytes(path, bytes);
  FileAtOffsets file;
  ASSERT_TRUE(file.open(path.c_str()));
  const MemoryAtOffsets memory(bytes);
  EXPECT_EQ(file.size(), bytes.size());
  EXPECT_EQ(memory.size(), bytes.size());
  // The offsets take in both ends: from 0 the reads are a hundred full ones of 1000 bytes, from
  // 99999 a single byte.
  for (const std::uint64_t offset : {0u, 1u, 4095u, 65536u, 99999u}) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(read_from(file, offset, 1000), bytes.substr(offset));
    EXPECT_EQ(read_from(memory, offset, 1000), bytes.substr(offset));
  }
  char byte = 0;
  EXPECT_EQ(file.read_at(bytes.size(), &byte, 1), 0);
  // An offset beyond the end counts as the end, not as a failure.
  EXPECT_EQ(memory.read_at(bytes.size() + 5, &byte, 1), 0);
}

TEST_F(FileAtOffsetsTest, ThreadsReadTheirSharesSideBySide) {
  std::string bytes(1 << 20, '\0');
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    bytes[at] = static_cast<char>('a' + at % 26);
  }
  const fs::path path = folder_ / "large";
  testing_support::write_bytes(path, bytes);
  FileAtOffsets file;
  ASSERT_TRUE(file.open(path.c_str()));
  constexpr std::size_t kShares = 4;
  // 1048576 / 4 = 262144 with no remainder, so the shares cover the whole file.
  const std::size_t share = bytes.size() / kShares;
  std::vector<std::string> read(kShares);
  std::vector<std::thread> readers;
  for (std::size_t at = 0; at < kShares; ++at) {
    // `at` is captured by value because the loop goes on changing it while the thread runs. The
    // rest is shared by reference: each thread writes only its own string, and `read` is not
    // resized after the threads start.
    readers.emplace_back([&, at] {
      read[at].resize(share);
      std::size_t done = 0;
      while (done < share) {
        const std::ptrdiff_t size = file.read_at(
            at * share + done, read[at].data() + done, share - done);
        // A read may give less than was asked, hence the loop. An early end or a failure leaves
        // zero bytes in the share, which the comparison below then reports.
        if (size <= 0) break;
        done += static_cast<std::size_t>(size);
      }
    });
  }
  for (std::thread& reader : readers) reader.join();
  for (std::size_t at = 0; at < kShares; ++at) {
    EXPECT_EQ(read[at], bytes.substr(at * share, share)) << at;
  }
}

TEST_F(FileAtOffsetsTest, OnlyAPlainFileThatIsThereOpens) {
  FileAtOffsets file;
  EXPECT_FALSE(file.open((folder_ / "missing").c_str()));
  EXPECT_FALSE(file.open(folder_.c_str()));
  // A missing file or a folder must not be reported as a lack of memory.
  EXPECT_FALSE(file.out_of_memory());
}

TEST_F(FileAtOffsetsTest, FromStartReadsTheBytesAsASource) {
  const MemoryAtOffsets memory("one two three");
  FromStart source(memory);
  // Thirteen bytes come as 4, 4, 4 and 1, with the source moving its own offset on by what each
  // read gave.
  char buffer[4];
  std::string read;
  for (std::ptrdiff_t size; (size = source.read(buffer, sizeof buffer)) > 0;) {
    read.append(buffer, static_cast<std::size_t>(size));
  }
  EXPECT_EQ(read, "one two three");
}

}  // namespace
}  // namespace mkromcalls

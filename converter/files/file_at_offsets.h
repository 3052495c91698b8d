// A file read at offsets of the caller's choosing, by several threads at
// once: for the look at a large include file, read in pieces side by side.
#ifndef MKROMCALLS_FILES_FILE_AT_OFFSETS_H_
#define MKROMCALLS_FILES_FILE_AT_OFFSETS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/byte_streams.h"

namespace mkromcalls {

/// Bytes that can be read at any offset, from several threads at once.
class BytesAtOffsets {
 public:
  virtual ~BytesAtOffsets() = default;

  /// How many bytes there were when the bytes were opened.
  virtual std::uint64_t size() const = 0;
  /// Fills up to `capacity` bytes from `offset`; returns how many, 0 at the
  /// end, or -1 when the read failed.
  virtual std::ptrdiff_t read_at(std::uint64_t offset, char* buffer,
                                 std::size_t capacity) const = 0;
};

/// Bytes in memory, read at offsets; the bytes must outlive it.
class MemoryAtOffsets : public BytesAtOffsets {
 public:
  explicit MemoryAtOffsets(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t size() const override { return bytes_.size(); }
  std::ptrdiff_t read_at(std::uint64_t offset, char* buffer,
                         std::size_t capacity) const override;

 private:
  std::string_view bytes_;
};

/// A file on disk, read at offsets.
/// Reads up to `capacity` bytes at `offset` of the open file `handle` (a
/// descriptor, or a HANDLE on Windows), leaving its position alone: how
/// many, 0 at its end, -1 when the read fails.
std::ptrdiff_t read_file_at(std::intptr_t handle, std::uint64_t offset,
                            char* buffer, std::size_t capacity);

class FileAtOffsets : public BytesAtOffsets {
 public:
  FileAtOffsets() = default;
  FileAtOffsets(const FileAtOffsets&) = delete;
  FileAtOffsets& operator=(const FileAtOffsets&) = delete;
  ~FileAtOffsets() override { close(); }

  /// Opens the plain file `path` for reading; false when it is missing,
  /// unreadable or no plain file, or when there was no memory to open it.
  bool open(const char* path);
  /// True when the last `open` failed for lack of memory.
  bool out_of_memory() const { return out_of_memory_; }
  std::uint64_t size() const override { return size_; }
  std::ptrdiff_t read_at(std::uint64_t offset, char* buffer,
                         std::size_t capacity) const override;
  /// Closes the file if it is open.
  void close();

 private:
  std::intptr_t handle_ = -1;
  std::uint64_t size_ = 0;
  bool out_of_memory_ = false;
};

/// The bytes read from their start, a block at a time, as a byte source.
class FromStart : public ByteSource {
 public:
  explicit FromStart(const BytesAtOffsets& bytes) : bytes_(bytes) {}
  std::ptrdiff_t read(char* buffer, std::size_t capacity) override {
    const std::ptrdiff_t size = bytes_.read_at(at_, buffer, capacity);
    if (size > 0) at_ += static_cast<std::uint64_t>(size);
    return size;
  }

 private:
  const BytesAtOffsets& bytes_;
  std::uint64_t at_ = 0;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_FILES_FILE_AT_OFFSETS_H_

// The entry list and the include file on disk, opened in binary mode: the
// tool does its own line-end handling, the same on every platform.
#ifndef MKROMCALLS_FILES_FILE_STREAMS_H_
#define MKROMCALLS_FILES_FILE_STREAMS_H_

#include <cstdio>
#include <optional>

#include "files/byte_streams.h"
#include "files/file_identity.h"

namespace mkromcalls {

/// An existing file read as a byte source.
class InputFile : public ByteSource {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() override { close(); }

  /// Opens `path` for reading; false when it is missing, unreadable or a
  /// directory, or when there was no memory to open it.
  bool open(const char* path);
  /// True when the last `open` failed for lack of memory.
  bool out_of_memory() const { return out_of_memory_; }
  std::ptrdiff_t read(char* buffer, std::size_t capacity) override;
  /// Closes the file if it is open.
  void close();
  /// The identity of the open file; nothing when it is not open or the
  /// system cannot tell.
  std::optional<FileIdentity> identity() const;

 private:
  std::FILE* file_ = nullptr;
  bool out_of_memory_ = false;
};

/// A file created, or emptied when it exists, and written as a byte sink.
class OutputFile : public ByteSink {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() override { close(); }

  /// Creates or empties `path` for writing; false when that is impossible
  /// or there was no memory to open it.
  bool open(const char* path);
  /// True when the last `open` failed for lack of memory.
  bool out_of_memory() const { return out_of_memory_; }
  bool write(const char* data, std::size_t size) override;
  /// Closes the file; false when it was not open or the close failed, which
  /// is where a full disk may first show.
  bool close();

 private:
  std::FILE* file_ = nullptr;
  bool out_of_memory_ = false;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_FILES_FILE_STREAMS_H_

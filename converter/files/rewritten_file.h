// The include file the plain run writes anew. Where a plain file is there
// already, it is written in place, and only from the first byte that
// differs: the bytes before it are compared, not written again, and the
// file is cut there first, so that it always holds a leading part of the
// new version. Where all are the same, only its time of change is set, as
// a write would set it. Anything else (no file, a file that cannot be read,
// a device) is created or emptied and written whole.
#ifndef MKROMCALLS_FILES_REWRITTEN_FILE_H_
#define MKROMCALLS_FILES_REWRITTEN_FILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "files/byte_streams.h"
#include "files/file_streams.h"

namespace mkromcalls {

class RewrittenFile : public ByteSink {
 public:
  RewrittenFile() = default;
  RewrittenFile(const RewrittenFile&) = delete;
  RewrittenFile& operator=(const RewrittenFile&) = delete;
  ~RewrittenFile() override { close(); }

  /// Opens `path` to be written anew; false when it can be neither written
  /// in place nor created or emptied, or when there was no memory to open
  /// it.
  bool open(const char* path);
  /// True when the last `open` failed for lack of memory.
  bool out_of_memory() const { return out_of_memory_; }
  bool write(const char* data, std::size_t size) override;
  /// Cuts off what stands past the bytes written, or sets the time of
  /// change where all of them were there already, and closes the file;
  /// false when it was not open, or that or a write failed.
  bool close();

 private:
  // Passes over the bytes at the start of `data` that the file holds
  // already; at the first that differs, cuts the file there. False when
  // the cut failed.
  bool pass_over_same(const char*& data, std::size_t& size);
  // The file from here on is written, not compared.
  bool differ_here();

  // Each platform's own.
  bool open_in_place(const char* path);  // sets handle_ and old_size_
  std::ptrdiff_t read_at(std::uint64_t offset, char* buffer,
                         std::size_t capacity) const;
  bool write_at(std::uint64_t offset, const char* data, std::size_t size);
  bool cut_at(std::uint64_t size);
  bool mark_written();
  bool close_in_place();

  OutputFile emptied_;  // where the file is not written in place
  std::intptr_t handle_ = -1;
  std::uint64_t old_size_ = 0;
  std::uint64_t written_ = 0;
  bool same_so_far_ = false;
  bool failed_ = false;
  bool out_of_memory_ = false;
  std::unique_ptr<char[]> compared_;  // the file's bytes, compared
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_FILES_REWRITTEN_FILE_H_

// Replacing a file without ever losing it: the new version is written
// beside it under a name of its own and takes its place in one step, only
// once it is complete.
#ifndef MKROMCALLS_REPLACEMENT_FILE_H_
#define MKROMCALLS_REPLACEMENT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "include_writer.h"

namespace mkromcalls {

/// A new version of one file, written as a byte sink. Until `commit`, the
/// file itself is untouched; a temporary file that is not committed is
/// removed, on every way out: `discard`, destruction, and what ends a run
/// from outside (SIGHUP, SIGINT, SIGQUIT and SIGTERM; on Windows Ctrl+C,
/// Ctrl+Break and closing the console).
class ReplacementFile : public ByteSink {
 public:
  ReplacementFile() = default;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile() override { discard(); }

  /// Starts a new version of the file that `path` names. Symbolic links are
  /// followed, so that the file a link points to is replaced and the link
  /// stays a link; the new version takes the mode of the file it replaces.
  /// False when the target is not a plain file (a folder, a device), or no
  /// temporary file can be made beside it.
  bool begin(const char* path);

  bool write(const char* data, std::size_t size) override;

  /// Puts the complete new version in the target's place in one step.
  /// False, with the temporary file removed and the target as it was, when
  /// any write, the close or the rename failed.
  bool commit();

  /// Removes the temporary file, if any; the target stays as it was.
  void discard();

  /// The temporary file's path while there is one; empty otherwise.
  const std::string& temporary_path() const { return temporary_; }

 private:
  std::string target_;
  std::string temporary_;
  std::intptr_t handle_ = -1;
  bool failed_ = false;
  std::uint64_t written_ = 0;
  std::uint64_t allocated_ = 0;  // room taken before the writes, if any
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_REPLACEMENT_FILE_H_

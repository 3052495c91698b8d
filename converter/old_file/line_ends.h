// Which line ends an older include file has, and the new version written
// with the same: a file checked out with LF alone (as git leaves one on
// Linux) stays so, and every other file gets CR LF.
#ifndef MKROMCALLS_OLD_FILE_LINE_ENDS_H_
#define MKROMCALLS_OLD_FILE_LINE_ENDS_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "format/include_writer.h"
#include "format/scanner.h"

namespace mkromcalls {

/// The line ends a new version of an include file is written with.
enum class LineEnds {
  kCrLf,  ///< CR LF, as the tool always writes them
  kLf,    ///< LF alone, for a file that had nothing else
};

/// How the file in `source`, read from its start, ends its lines: kLf when
/// it holds at least one LF and no CR at all; kCrLf otherwise (CR LF, a
/// mix, a lone CR, no line end at all, or a failed read). Reads up to the
/// first CR, so that a file of CR LF lines costs one small read.
LineEnds line_ends_of(ByteSource& source);
/// The same for bytes in memory.
LineEnds line_ends_of(std::string_view bytes);

/// `text` with every CR dropped: the tool's CR LF lines with LF alone.
std::string without_carriage_returns(std::string_view text);

/// A byte sink that passes bytes on to `target` with every CR dropped: the
/// include file is made with CR LF lines, whose CRs are all line ends, and
/// written with LF alone. It copies, so it holds no writes of its own.
class LfSink : public ByteSink {
 public:
  explicit LfSink(ByteSink& target) : target_(target) {}

  bool write(const char* data, std::size_t size) override;
  bool finish() override { return target_.finish(); }

 private:
  ByteSink& target_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_OLD_FILE_LINE_ENDS_H_

// The documents a client has open, as it sends them: whole, then changed
// whole or a range at a time, with each change's text and line index.
#ifndef MKROMCALLS_SERVER_OPEN_DOCUMENTS_H_
#define MKROMCALLS_SERVER_OPEN_DOCUMENTS_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "server/text_positions.h"

namespace mkromcalls::server {

/// One open document.
struct Document {
  explicit Document(std::string text_in, std::int64_t version_in)
      : text(std::move(text_in)), lines(text), version(version_in) {}
  std::string text;
  LineIndex lines;
  std::int64_t version = 0;
};

class OpenDocuments {
 public:
  /// Opens `uri` with `text`, in place of any document of that URI.
  void open(const std::string& uri, std::string text, std::int64_t version);
  /// Replaces the whole text of `uri`; false where it is not open.
  bool replace(const std::string& uri, std::string_view text);
  /// Replaces what stands between `start` and `end` in `uri` with `text`;
  /// false where it is not open. Positions past a line or the text stand
  /// for their ends; an `end` before `start` is taken as `start`.
  bool change(const std::string& uri, TextPosition start, TextPosition end,
              std::string_view text, PositionEncoding encoding);
  /// Sets the version of `uri`, after its changes.
  void set_version(const std::string& uri, std::int64_t version);
  /// Forgets `uri`.
  void close(const std::string& uri);
  /// The document `uri`, or null.
  const Document* find(const std::string& uri) const;
  /// Every open document, by URI.
  const std::map<std::string, Document>& all() const { return documents_; }

 private:
  std::map<std::string, Document> documents_;
};

}  // namespace mkromcalls::server

#endif  // MKROMCALLS_SERVER_OPEN_DOCUMENTS_H_

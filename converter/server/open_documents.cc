/*
 * Keeps each open document's text and line index under its URI and applies the client's edits to
 * them. `replace` and `change` build the LineIndex anew after altering the text, so that the next
 * change's positions are looked up in the text as it then stands. Neither touches the version,
 * which `set_version` sets.
 */
#include "server/open_documents.h"

#include <algorithm>
#include <utility>

namespace mkromcalls::server {

void OpenDocuments::open(const std::string& uri, std::string text,
                         std::int64_t version) {
  // `emplace` leaves an entry that is already there as it was, so the old one must go first.
  documents_.erase(uri);
  documents_.emplace(uri, Document(std::move(text), version));
}

bool OpenDocuments::replace(const std::string& uri, std::string_view text) {
  const auto found = documents_.find(uri);
  if (found == documents_.end()) return false;
  Document& document = found->second;
  document.text.assign(text);
  document.lines = LineIndex(document.text);
  return true;
}

bool OpenDocuments::change(const std::string& uri, TextPosition start,
                           TextPosition end, std::string_view text,
                           PositionEncoding encoding) {
  const auto found = documents_.find(uri);
  if (found == documents_.end()) return false;
  Document& document = found->second;
  const std::size_t from =
      offset_of(document.text, document.lines, start, encoding);
  // Never less than `from`, or to - from would wrap round: offsets 5 and 3 give 5 and 5, which
  // replaces nothing and inserts at 5.
  const std::size_t to =
      std::max(from, offset_of(document.text, document.lines, end, encoding));
  document.text.replace(from, to - from, text);
  document.lines = LineIndex(document.text);
  return true;
}

void OpenDocuments::set_version(const std::string& uri, std::int64_t version) {
  const auto found = documents_.find(uri);
  if (found != documents_.end()) found->second.version = version;
}

void OpenDocuments::close(const std::string& uri) { documents_.erase(uri); }

// The pointer holds until `uri` is closed or opened again; a map's nodes stay put while others
// come and go.
const Document* OpenDocuments::find(const std::string& uri) const {
  const auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : &found->second;
}

}  // namespace mkromcalls::server

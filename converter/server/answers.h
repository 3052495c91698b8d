// What the language server answers about an open document, as the
// protocol's JSON: the hover of a ROM call, where it is defined, the calls
// that complete what was typed after a prefix, and the diagnostics of the
// calls a document uses. Everything a person wrote stays text.
#ifndef MKROMCALLS_SERVER_ANSWERS_H_
#define MKROMCALLS_SERVER_ANSWERS_H_

#include <nlohmann/json.hpp>

#include "server/open_documents.h"
#include "server/rom_calls.h"
#include "server/text_positions.h"

namespace mkromcalls::server {

/// How the client would have the answers written.
struct ClientWants {
  PositionEncoding encoding = PositionEncoding::kUtf16;
  bool markdown_hover = true;          ///< else plain text
  bool markdown_documentation = true;  ///< of completion items
};

/// The hover of the ROM call at `position` of `document`, or null where
/// none is there, or romcalls.h does not have it.
nlohmann::json hover(RomCalls& calls, const Document& document,
                     TextPosition position, const ClientWants& wants);

/// The location of the block of the ROM call at `position` (or of the line
/// of romcalls.h that defines a name there), or null.
nlohmann::json definition(RomCalls& calls, const Document& document,
                          TextPosition position, const ClientWants& wants);

/// Appends the completion list at `position`, as JSON text: after a prefix, the
/// entries whose names hold what was typed since, those that begin with it
/// first, in the file's order; empty elsewhere. Made an item at a time, so
/// that the list of every entry, notes and all, takes no more than its
/// text.
void append_completion(std::string& out, RomCalls& calls,
                       const Document& document, TextPosition position,
                       const ClientWants& wants);

/// `value` as JSON text, any bytes that are no UTF-8 in it as U+FFFD.
std::string json_text(const nlohmann::json& value);

/// The diagnostics of `document`: each ROM call it uses that romcalls.h
/// does not have, with the nearest names, and each whose notes alone are
/// kept at the end.
nlohmann::json diagnostics(RomCalls& calls, const Document& document,
                           const ClientWants& wants);

}  // namespace mkromcalls::server

#endif  // MKROMCALLS_SERVER_ANSWERS_H_

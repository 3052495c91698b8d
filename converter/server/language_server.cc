/*
 * Takes one JSON-RPC body at a time and appends the bodies to send. handle parses and sorts
 * messages: those with an id go to request, the rest to notification. Until initialize has run
 * there is no RomCalls object, so both turn document work away before it. Requests and text
 * changes first call refresh, which looks at romcalls.h again, then read the document from
 * documents_ and let the answer functions build the result in the form that wants_ records.
 * Helpers throw BadParams on wrong parameters; a request turns that into an error answer, a
 * notification drops it.
 */
#include "server/language_server.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <utility>

#include "messages/messages.h"
#include "messages/version.h"
#include "server/file_uris.h"

namespace mkromcalls::server {

namespace {

using json = nlohmann::json;

// The protocol's error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kServerNotInitialized = -32002;
// The protocol's kinds of text document sync and of messages.
constexpr int kIncrementalSync = 2;
constexpr int kWarningMessage = 2;

constexpr std::string_view kIncludeFileName = "romcalls.h";

// Parameters a method cannot take: answered with kInvalidParams.
struct BadParams {
  std::string why;
};

// Bytes that are no UTF-8 in what goes out (a note in Latin-1, say) are
// sent as U+FFFD: JSON holds text only.
std::string body_of(const json& message) { return json_text(message); }

json error_answer(const json& id, int code, std::string_view why) {
  return {{"jsonrpc", "2.0"},
          {"id", id},
          {"error", {{"code", code}, {"message", why}}}};
}

// Returns a reference into `object`, which must outlive it. Parameters left out arrive here as
// null, which is no object, and so end as BadParams too.
const json& member(const json& object, const char* name) {
  if (!object.is_object()) throw BadParams{"the parameters are no object"};
  const auto found = object.find(name);
  if (found == object.end()) throw BadParams{std::string("no ") + name};
  return *found;
}

std::string text_member(const json& object, const char* name) {
  const json& value = member(object, name);
  if (!value.is_string()) throw BadParams{std::string(name) + " is no text"};
  return value.get<std::string>();
}

std::uint32_t count_member(const json& object, const char* name) {
  const json& value = member(object, name);
  // The range is checked before the cast, which would otherwise wrap: -1 would become 4294967295.
  // An unsigned number too large for int64_t turns negative in get and is refused by the first
  // comparison. A fraction, even 1.0, is no integer here.
  if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
      value.get<std::int64_t>() > std::numeric_limits<std::uint32_t>::max()) {
    throw BadParams{std::string(name) + " is no count"};
  }
  return static_cast<std::uint32_t>(value.get<std::int64_t>());
}

// A missing or null version is no error: it counts as 0.
std::int64_t version_member(const json& object) {
  const auto found = object.find("version");
  if (found == object.end() || !found->is_number_integer()) return 0;
  return found->get<std::int64_t>();
}

TextPosition position_member(const json& object, const char* name) {
  const json& position = member(object, name);
  return {count_member(position, "line"), count_member(position, "character")};
}

std::string uri_in(const json& params) {
  return text_member(member(params, "textDocument"), "uri");
}

// True when `formats`, a list of the client's, is missing or holds
// "markdown".
bool takes_markdown(const json* formats) {
  // A value that is no list counts as missing. An empty list does not: it names no markdown, so
  // the result is false.
  if (formats == nullptr || !formats->is_array()) return true;
  for (const json& format : *formats) {
    if (format == "markdown") return true;
  }
  return false;
}

// Follows `names` down through nested objects and gives null at the first step that is missing or
// no object. Unlike member it does not throw, which suits what a client may leave out at
// initialize. The pointer leads into `object` and lives no longer than it.
const json* path_in(const json& object,
                    std::initializer_list<const char*> names) {
  const json* at = &object;
  for (const char* name : names) {
    if (!at->is_object()) return nullptr;
    const auto found = at->find(name);
    if (found == at->end()) return nullptr;
    at = &*found;
  }
  return at;
}

// The folder the client names at initialize: its first workspace folder,
// else its root URI, else its root path.
std::optional<std::string> folder_named(const json& params) {
  // A null or empty folder list falls through to rootUri, and a null rootUri to rootPath. But the
  // first URI that is text decides: if path_of_uri can make no path of it, the result is nothing
  // and the later names are not tried.
  if (const json* folders = path_in(params, {"workspaceFolders"})) {
    if (folders->is_array() && !folders->empty()) {
      if (const json* uri = path_in(folders->front(), {"uri"})) {
        if (uri->is_string()) return path_of_uri(uri->get<std::string>());
      }
    }
  }
  if (const json* uri = path_in(params, {"rootUri"})) {
    if (uri->is_string()) return path_of_uri(uri->get<std::string>());
  }
  if (const json* path = path_in(params, {"rootPath"})) {
    if (path->is_string()) return path->get<std::string>();
  }
  return std::nullopt;
}

std::string in_folder(const std::string& folder, std::string_view name) {
  std::string path = folder;
  // /work and /work/ both give /work/romcalls.h; an empty folder gives the bare name, not a path
  // from the root.
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += name;
  return path;
}

}  // namespace

LanguageServer::LanguageServer(std::string folder, bool folder_fixed)
    : folder_(std::move(folder)), folder_fixed_(folder_fixed) {}

LanguageServer::~LanguageServer() = default;

void LanguageServer::handle(std::string_view body,
                            std::vector<std::string>& out) {
  // With false as its last argument, parse reports bad input as a discarded value instead of
  // throwing. Bytes that are not UTF-8 fail here as well.
  const json message = json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    out.push_back(
        body_of(error_answer(nullptr, kParseError, "the body is not JSON")));
    return;
  }
  // request and notification read "method" as text without a check of their own, so nothing else
  // may pass this point.
  if (!message.is_object() || !message.contains("method") ||
      !message["method"].is_string()) {
    // A response to a request of ours, which we never send, or no message
    // at all.
    if (message.is_object() && message.contains("id") &&
        (message.contains("result") || message.contains("error"))) {
      return;
    }
    const json id = message.is_object() && message.contains("id")
                        ? message["id"]
                        : json(nullptr);
    out.push_back(body_of(
        error_answer(id, kInvalidRequest, "the message is no request")));
    return;
  }
  // The presence of an id makes a message a request. An id of null is present too, so such a
  // message is refused, not handled as a notification.
  if (message.contains("id")) {
    const json& id = message["id"];
    if (!id.is_number_integer() && !id.is_string()) {
      out.push_back(body_of(error_answer(nullptr, kInvalidRequest,
                                         "a request's id is a number or a "
                                         "string")));
      return;
    }
    request(message, out);
  } else {
    notification(message, out);
  }
}

void LanguageServer::request(const json& message,
                             std::vector<std::string>& out) {
  // The const operator[] needs its key to exist; handle has checked both "id" and "method".
  const json& id = message["id"];
  const std::string method = message["method"].get<std::string>();
  const json params = message.contains("params") ? message["params"] : json();
  const auto answer = [&](json result) {
    out.push_back(body_of(
        {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}}));
  };
  if (method == "initialize") {
    if (initialized_) {
      out.push_back(body_of(
          error_answer(id, kInvalidRequest, "the server is initialized")));
      return;
    }
    answer(initialize(params));
    return;
  }
  // The document requests below dereference calls_, which is null until initialize has made it.
  if (!initialized_) {
    out.push_back(body_of(
        error_answer(id, kServerNotInitialized, "initialize comes first")));
    return;
  }
  if (shut_down_) {
    out.push_back(
        body_of(error_answer(id, kInvalidRequest, "the server has shut down")));
    return;
  }
  if (method == "shutdown") {
    shut_down_ = true;
    answer(nullptr);
    return;
  }
  const bool about_a_document = method == "textDocument/hover" ||
                                method == "textDocument/definition" ||
                                method == "textDocument/completion";
  // Unknown methods are refused before their parameters are looked at, so they get kMethodNotFound
  // whatever they carry.
  if (!about_a_document) {
    out.push_back(body_of(
        error_answer(id, kMethodNotFound, "no such method: " + method)));
    return;
  }
  try {
    const std::string uri = uri_in(params);
    const TextPosition position = position_member(params, "position");
    // What refresh has to say is held back so that the answer goes out first. The parameters are
    // read before refresh runs: the catch below drops `told`, while refresh would already have
    // noted the new state as told.
    std::vector<std::string> told;
    refresh(told);
    const Document* document = documents_.find(uri);
    // A document that is not open is no error: its result is null.
    if (document == nullptr) {
      answer(nullptr);
    } else if (method == "textDocument/hover") {
      answer(hover(*calls_, *document, position, wants_));
    } else if (method == "textDocument/definition") {
      answer(definition(*calls_, *document, position, wants_));
    } else {
      // The list of every entry is large: its text goes into the answer
      // as it is, not through a tree of its own.
      std::string body = R"({"jsonrpc":"2.0","id":)";
      body += json_text(id);
      body += R"(,"result":)";
      // append_completion has to add exactly one JSON value, since its text lands between
      // "result": and the closing brace with no further check.
      append_completion(body, *calls_, *document, position, wants_);
      body += '}';
      out.push_back(std::move(body));
    }
    out.insert(out.end(), told.begin(), told.end());
  } catch (const BadParams& bad) {
    out.push_back(body_of(error_answer(id, kInvalidParams, bad.why)));
  }
}

void LanguageServer::notification(const json& message,
                                  std::vector<std::string>& out) {
  const std::string method = message["method"].get<std::string>();
  // Comes before the check below, so that exit works even without initialize or after shutdown.
  if (method == "exit") {
    exited_ = true;
    return;
  }
  // Past this point publish and refresh use calls_, which exists only after initialize.
  if (!initialized_ || shut_down_) return;
  const json params = message.contains("params") ? message["params"] : json();
  // A notification cannot be answered: one whose parameters are wrong, or
  // that the server does not know, changes nothing.
  try {
    if (method == "textDocument/didOpen") {
      const json& document = member(params, "textDocument");
      const std::string uri = text_member(document, "uri");
      // The arguments are evaluated before the call, so a document without text is never opened.
      documents_.open(uri, text_member(document, "text"),
                      version_member(document));
      // When refresh returns true it has sent the diagnostics of all open documents, this one
      // included; publishing again would send them twice.
      if (!refresh(out)) publish(uri, out);
    } else if (method == "textDocument/didChange") {
      const std::string uri = uri_in(params);
      const json& changes = member(params, "contentChanges");
      if (!changes.is_array()) return;
      // Changes are applied in the order given, because each range counts in the text that the
      // changes before it have left. The columns are in the encoding chosen at initialize.
      for (const json& change : changes) {
        const std::string text = text_member(change, "text");
        if (change.contains("range")) {
          const json& range = member(change, "range");
          documents_.change(uri, position_member(range, "start"),
                            position_member(range, "end"), text,
                            wants_.encoding);
        } else {
          documents_.replace(uri, text);
        }
      }
      // Set before the diagnostics go out, since publish sends the document's version with them.
      documents_.set_version(uri,
                             version_member(member(params, "textDocument")));
      if (!refresh(out)) publish(uri, out);
    } else if (method == "textDocument/didClose") {
      const std::string uri = uri_in(params);
      documents_.close(uri);
      // The empty list clears what the editor still shows for this document. No later publish
      // would do it, as the document is no longer found.
      out.push_back(body_of(
          {{"jsonrpc", "2.0"},
           {"method", "textDocument/publishDiagnostics"},
           {"params", {{"uri", uri}, {"diagnostics", json::array()}}}}));
    }
  } catch (const BadParams&) {
  }
}

json LanguageServer::initialize(const json& params) {
  // Nothing below throws BadParams: missing or odd parameters leave the defaults in place, so
  // initialize is answered with a result even without any.
  initialized_ = true;
  // A folder given as fixed wins over the client's. Where the client names no usable one, the
  // constructor's folder stays.
  if (!folder_fixed_ && params.is_object()) {
    if (const auto named = folder_named(params)) folder_ = *named;
  }
  // Comes after the folder is settled, because the path is built from it once. refresh is not
  // called here, so a warning about romcalls.h comes with the first document message, not with
  // this answer.
  calls_ = std::make_unique<RomCalls>(in_folder(folder_, kIncludeFileName));
  if (const json* encodings =
          path_in(params, {"capabilities", "general", "positionEncodings"})) {
    if (encodings->is_array()) {
      // utf-8 is taken wherever it stands in the list: ["utf-16", "utf-8"] gives utf-8. The result
      // below must name the encoding chosen, since the client counts its columns by it.
      for (const json& encoding : *encodings) {
        if (encoding == "utf-8") wants_.encoding = PositionEncoding::kUtf8;
      }
    }
  }
  wants_.markdown_hover = takes_markdown(path_in(
      params, {"capabilities", "textDocument", "hover", "contentFormat"}));
  wants_.markdown_documentation = takes_markdown(
      path_in(params, {"capabilities", "textDocument", "completion",
                       "completionItem", "documentationFormat"}));
  return {
      {"capabilities",
       {{"positionEncoding",
         wants_.encoding == PositionEncoding::kUtf8 ? "utf-8" : "utf-16"},
        {"textDocumentSync",
         {{"openClose", true}, {"change", kIncrementalSync}}},
        {"hoverProvider", true},
        {"definitionProvider", true},
        {"completionProvider", {{"triggerCharacters", json::array({":"})}}}}},
      {"serverInfo",
       {{"name", "mkromcalls"}, {"version", MKROMCALLS_VERSION}}}};
}

bool LanguageServer::refresh(std::vector<std::string>& out) {
  if (!calls_->refresh()) return false;
  const RomCalls::State state = calls_->state();
  // told_state_ starts empty, so the first state always counts as new. A file edited but still
  // foreign gives no second warning, though the diagnostics below are sent anew. kRead is recorded
  // without a message, so a file that goes missing, returns and goes missing again is reported
  // both times.
  if (state != told_state_) {
    told_state_ = state;
    std::string said;
    switch (state) {
      case RomCalls::State::kMissing:
        said = messages::no_include_for_server(folder_);
        break;
      case RomCalls::State::kUnreadable:
        said = messages::kServerCannotRead;
        break;
      case RomCalls::State::kForeign:
        said = messages::kServerForeign;
        break;
      case RomCalls::State::kRead:
        break;
    }
    if (!said.empty()) {
      out.push_back(body_of(
          {{"jsonrpc", "2.0"},
           {"method", "window/showMessage"},
           {"params", {{"type", kWarningMessage}, {"message", said}}}}));
    }
  }
  // publish only reads documents_, so the loop over it stays valid.
  for (const auto& [uri, document] : documents_.all()) publish(uri, out);
  return true;
}

// Sends the diagnostics of one open document, and nothing for a URI that is not open. calls_ must
// exist. The version tells the client which state of the text they belong to.
void LanguageServer::publish(const std::string& uri,
                             std::vector<std::string>& out) {
  const Document* document = documents_.find(uri);
  if (document == nullptr) return;
  out.push_back(
      body_of({{"jsonrpc", "2.0"},
               {"method", "textDocument/publishDiagnostics"},
               {"params",
                {{"uri", uri},
                 {"version", document->version},
                 {"diagnostics", diagnostics(*calls_, *document, wants_)}}}}));
}

}  // namespace mkromcalls::server

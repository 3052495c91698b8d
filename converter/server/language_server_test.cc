/*
 * Drives LanguageServer through handle alone, as an editor would: helpers build messages, send
 * them and parse the bodies that come back. The tests check the number and order of those bodies
 * as well as their content, since an answer, a warning and diagnostics can all follow from one
 * message. Most call initialize and open a document first, because the server refuses or ignores
 * document messages before that.
 */
#include "server/language_server.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "server/file_uris.h"
#include "server/server_fixture.h"

namespace mkromcalls::server {
namespace {

using json = nlohmann::json;

// GoogleTest makes a new fixture for each test, so server_ starts uninitialized every time and no
// open document or told state carries over.
class LanguageServerTest : public ServerFixture {
 protected:
  // What the server sends for `message`.
  std::vector<json> send_text(const std::string& message) {
    // Takes raw text so that tests can send bodies that are not JSON. The result keeps the order
    // in which the server would send, and json::parse throws, failing the test, if a body is not
    // valid JSON.
    std::vector<std::string> out;
    server_.handle(message, out);
    std::vector<json> sent;
    sent.reserve(out.size());
    for (const std::string& body : out) sent.push_back(json::parse(body));
    return sent;
  }
  std::vector<json> send(const json& message) {
    // dump throws on text that is not UTF-8, so such input has to go through send_text.
    return send_text(message.dump());
  }
  static json request(int id, const std::string& method, json params) {
    return {{"jsonrpc", "2.0"},
            {"id", id},
            {"method", method},
            {"params", std::move(params)}};
  }
  static json notification(const std::string& method, json params) {
    return {
        {"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
  }
  // Parameters for a request at one place in a document; line and character count from 0.
  static json at(const std::string& uri, int line, int character) {
    return {{"textDocument", {{"uri", uri}}},
            {"position", {{"line", line}, {"character", character}}}};
  }
  // Names the fixture's folder as root, so the server looks for romcalls.h there and not in
  // /nowhere. Without this call, document requests get -32002.
  std::vector<json> initialize(json capabilities = json::object()) {
    return send(request(1, "initialize",
                        {{"rootUri", uri_of_path(folder_.string())},
                         {"capabilities", std::move(capabilities)}}));
  }
  std::vector<json> open(const std::string& text) {
    return send(notification("textDocument/didOpen", {{"textDocument",
                                                       {{"uri", kUri},
                                                        {"languageId", "asm"},
                                                        {"version", 1},
                                                        {"text", text}}}}));
  }
  static constexpr const char* kUri = "file:///work/a.asm";

  // The workspace is the client's, not the folder it runs in.
  LanguageServer server_{"/nowhere", false};
};

// at throws when the answer holds no error, so a result where an error is expected fails the test.
int error_code(const json& answer) { return answer.at("error").at("code"); }

TEST_F(LanguageServerTest, InitializeTellsWhatItOffers) {
  // utf-8 comes second in the list and is still the one chosen.
  const auto sent =
      initialize({{"general", {{"positionEncodings", {"utf-16", "utf-8"}}}}});
  ASSERT_EQ(sent.size(), 1u);
  const json& offered = sent[0]["result"]["capabilities"];
  EXPECT_EQ(offered["positionEncoding"], "utf-8");
  EXPECT_EQ(offered["textDocumentSync"]["change"], 2);
  EXPECT_EQ(offered["hoverProvider"], true);
  EXPECT_EQ(offered["definitionProvider"], true);
  EXPECT_EQ(offered["completionProvider"]["triggerCharacters"],
            json::array({":"}));
  EXPECT_EQ(sent[0]["result"]["serverInfo"]["name"], "mkromcalls");
  // A client that lists no encodings gets utf-16. This needs a server of its own, as a second
  // initialize is refused.
  LanguageServer utf16{"/nowhere", false};
  std::vector<std::string> out;
  utf16.handle(
      request(1, "initialize", {{"capabilities", json::object()}}).dump(), out);
  EXPECT_EQ(
      json::parse(out.at(0))["result"]["capabilities"]["positionEncoding"],
      "utf-16");
}

TEST_F(LanguageServerTest, AnswersAboutTheDocumentsAsTheyChange) {
  initialize();
  const auto opened = open("\tjsr tios::BETTA\n");
  // One body, not two: didOpen publishes by itself only when refresh has not already done so.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]["method"], "textDocument/publishDiagnostics");
  // The one diagnostic is for BETTA, the misspelt name.
  EXPECT_EQ(opened[0]["params"]["diagnostics"].size(), 1u);
  // An incremental change: BETTA becomes BETA.
  const auto changed =
      send(notification("textDocument/didChange",
                        {{"textDocument", {{"uri", kUri}, {"version", 2}}},
                         {"contentChanges",
                          {{{"range",
                             {{"start", {{"line", 0}, {"character", 13}}},
                              {"end", {{"line", 0}, {"character", 14}}}}},
                            {"text", ""}}}}}));
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0]["params"]["version"], 2);
  EXPECT_TRUE(changed[0]["params"]["diagnostics"].empty());
  // Character 12 is the E of BETA.
  const auto hovered = send(request(2, "textDocument/hover", at(kUri, 0, 12)));
  ASSERT_EQ(hovered.size(), 1u);
  EXPECT_EQ(hovered[0]["id"], 2);
  EXPECT_NE(hovered[0]["result"]["contents"]["value"].get<std::string>().find(
                "draws y at x"),
            std::string::npos);
  // romcalls.h changed on disk: the next request reads it again, and the
  // diagnostics of the open documents follow.
  write_include(include_with("; Use : draws it anew"));
  const auto again = send(request(3, "textDocument/hover", at(kUri, 0, 12)));
  // The answer comes first and the new diagnostics second. There is no window/showMessage, because
  // the file could be read before and still can.
  ASSERT_EQ(again.size(), 2u);
  EXPECT_NE(again[0]["result"]["contents"]["value"].get<std::string>().find(
                "draws it anew"),
            std::string::npos);
  EXPECT_EQ(again[1]["method"], "textDocument/publishDiagnostics");
  // A whole change, and a document closed.
  send(notification("textDocument/didChange",
                    {{"textDocument", {{"uri", kUri}, {"version", 3}}},
                     {"contentChanges", {{{"text", "tios::NOPE"}}}}}));
  EXPECT_TRUE(
      send(request(4, "textDocument/hover", at(kUri, 0, 7)))[0]["result"]
          .is_null());
  const auto closed = send(notification("textDocument/didClose",
                                        {{"textDocument", {{"uri", kUri}}}}));
  // The empty list takes the closed document's diagnostics off the editor's screen.
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_TRUE(closed[0]["params"]["diagnostics"].empty());
  EXPECT_TRUE(
      send(request(5, "textDocument/hover", at(kUri, 0, 7)))[0]["result"]
          .is_null());
}

TEST_F(LanguageServerTest, TellsTheEditorWhenRomcallsHCannotBeUsed) {
  // A romcalls.h that mkromcalls did not write has to be in place before the first refresh, which
  // didOpen brings about.
  write_include("; my own include file\r\n");
  initialize();
  const auto opened = open("tios::BETA");
  // refresh puts the warning ahead of the diagnostics, and both come with didOpen, not with
  // initialize.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0]["method"], "window/showMessage");
  EXPECT_EQ(opened[0]["params"]["message"],
            "romcalls.h was not written by mkromcalls, so it holds no notes "
            "that mkromcalls can read.");
  EXPECT_TRUE(opened[1]["params"]["diagnostics"].empty());
  // Said once, not at each request.
  EXPECT_EQ(send(request(2, "textDocument/hover", at(kUri, 0, 7))).size(), 1u);
  // Removing the file changes the state from foreign to missing, which is worth a new warning.
  std::filesystem::remove(include_path());
  const auto missing = send(request(3, "textDocument/hover", at(kUri, 0, 7)));
  // The answer to the hover is at 0 and the warning at 1; the open document's diagnostics may
  // follow, hence at least two.
  ASSERT_GE(missing.size(), 2u);
  EXPECT_EQ(missing[1]["params"]["message"],
            "There is no romcalls.h in " + folder_.string() +
                ", so no ROM call has notes to show. mkromcalls --keep-notes "
                "makes it from exec.inc.");
}

// One message the server must refuse, with the error code and the id its answer must carry. The id
// is null where the message has none that could be read or used.
struct BadInput {
  const char* behaviour;
  std::string message;
  int code;
  json id;
};

TEST_F(LanguageServerTest, BadInputIsAnsweredAndTheServerGoesOn) {
  // Sent before initialize, so the code is the one for a server not yet initialized, whatever the
  // parameters say.
  EXPECT_EQ(
      error_code(send(request(7, "textDocument/hover", at(kUri, 0, 0)))[0]),
      -32002);
  initialize();
  // The document must be open for the hover at the end, which shows that the server still works.
  open("tios::BETA");
  // A body the parser rejects loses its id, even if one is written in it: the second row has id 1
  // and is answered with null. The row without a method keeps its 4, and since it holds neither
  // result nor error it is not taken for a response. The rows with bad parameters name a known
  // method, as an unknown one would give -32601 first.
  const BadInput cases[] = {
      {"no JSON", "{\"jsonrpc\": \"2.0\", \"id\": 1,", -32700, nullptr},
      {"bytes that are no UTF-8", "{\"id\": 1, \"method\": \"\xFF\"}", -32700,
       nullptr},
      {"no object", "[1, 2]", -32600, nullptr},
      {"no method", R"({"jsonrpc":"2.0","id":4})", -32600, 4},
      {"an id that is neither", R"({"jsonrpc":"2.0","id":[1],"method":"x"})",
       -32600, nullptr},
      {"an unknown method", R"({"jsonrpc":"2.0","id":"a","method":"x/y"})",
       -32601, "a"},
      {"no position",
       R"({"jsonrpc":"2.0","id":5,"method":"textDocument/hover",
           "params":{"textDocument":{"uri":"file:///work/a.asm"}}})",
       -32602, 5},
      {"a negative line",
       R"({"jsonrpc":"2.0","id":6,"method":"textDocument/hover",
           "params":{"textDocument":{"uri":"file:///work/a.asm"},
                     "position":{"line":-1,"character":0}}})",
       -32602, 6},
      {"a uri that is no text",
       R"({"jsonrpc":"2.0","id":7,"method":"textDocument/completion",
           "params":{"textDocument":{"uri":7},
                     "position":{"line":0,"character":0}}})",
       -32602, 7},
      {"initialize again", R"({"jsonrpc":"2.0","id":8,"method":"initialize"})",
       -32600, 8},
  };
  for (const BadInput& row : cases) {
    SCOPED_TRACE(row.behaviour);
    const auto sent = send_text(row.message);
    // Each row is refused before refresh runs, so nothing but the error can come out.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(error_code(sent[0]), row.code);
    EXPECT_EQ(sent[0]["id"], row.id);
  }
  // Notifications it cannot use, and answers to requests it never made,
  // change nothing and are not answered.
  EXPECT_TRUE(
      send_text(R"({"jsonrpc":"2.0","method":"textDocument/didChange"})")
          .empty());
  EXPECT_TRUE(send_text(R"({"jsonrpc":"2.0","method":"$/cancelRequest",
                       "params":{"id":3}})")
                  .empty());
  // An id with a result and no method is a response, which the server drops without a word.
  EXPECT_TRUE(send_text(R"({"jsonrpc":"2.0","id":9,"result":null})").empty());
  // It goes on as before.
  EXPECT_TRUE(
      send(request(9, "textDocument/hover", at(kUri, 0, 7)))[0]["result"]
          .is_object());
  EXPECT_FALSE(server_.exited());
}

TEST_F(LanguageServerTest, ShutdownThenExit) {
  initialize();
  const auto shut = send(request(2, "shutdown", nullptr));
  ASSERT_EQ(shut.size(), 1u);
  EXPECT_TRUE(shut[0]["result"].is_null());
  // After shutdown the code is -32600, not the -32002 of a server that was never initialized.
  EXPECT_EQ(
      error_code(send(request(3, "textDocument/hover", at(kUri, 0, 0)))[0]),
      -32600);
  // shutdown alone does not end the server; only the exit notification does.
  EXPECT_FALSE(server_.exited());
  EXPECT_TRUE(send(notification("exit", nullptr)).empty());
  EXPECT_TRUE(server_.exited());
  EXPECT_EQ(server_.exit_status(), 0);
  // Without shutdown, exit says the server ended abruptly.
  LanguageServer abrupt{"/nowhere", false};
  std::vector<std::string> out;
  // exit counts even before initialize, because it is looked at ahead of that check.
  abrupt.handle(R"({"jsonrpc":"2.0","method":"exit"})", out);
  EXPECT_TRUE(abrupt.exited());
  EXPECT_EQ(abrupt.exit_status(), 1);
}

TEST_F(LanguageServerTest, AFolderGivenWithDashCStandsOverTheClients) {
  // With true as its second argument the server ignores the rootUri below and keeps the fixture's
  // folder.
  LanguageServer fixed{folder_.string(), true};
  std::vector<std::string> out;
  fixed.handle(request(1, "initialize",
                       {{"rootUri", "file:///nowhere"},
                        {"capabilities", json::object()}})
                   .dump(),
               out);
  fixed.handle(
      notification("textDocument/didOpen",
                   {{"textDocument",
                     {{"uri", kUri}, {"version", 1}, {"text", "tios::BETA"}}}})
          .dump(),
      out);
  // Drops the answer to initialize and what didOpen sent, so that only the hover's answer is
  // counted.
  out.clear();
  fixed.handle(request(2, "textDocument/hover", at(kUri, 0, 7)).dump(), out);
  ASSERT_EQ(out.size(), 1u);
  // An object, not null, shows that the notes came from the fixture's folder, as /nowhere is where
  // the client pointed.
  EXPECT_TRUE(json::parse(out[0])["result"].is_object());
}

}  // namespace
}  // namespace mkromcalls::server

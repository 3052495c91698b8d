// The language server, end to end: the real program started with pipes on
// its standard input and output, spoken to with the protocol's framed
// messages, as an editor starts it.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "end_to_end.h"
#include "end_to_end_config.h"
#include "old_files.h"

namespace end_to_end {
namespace {

using json = nlohmann::json;
using mkromcalls::testing_support::noted;
using mkromcalls::testing_support::with_notes;

// Drives the language server as a child process and compares its framed JSON replies, exit status
// and standard error with fixed expectations. Each test first has make_include() write this list
// and a noted romcalls.h, then starts a ServerProcess in that folder and trades messages with it
// through pipes. Bytes read but not yet used stay in the process object's buffer, so replies must
// be taken in the order they arrive. The list's offsets go up in fours, so RecvDel at 4 is entry 4
// / 4 = 1, which the hover test expects as `_ROM_CALL_1`.
const std::string kList =
    "JUMP_TABLE_SIZE = 12\r\nAlpha = 0\r\nRecvDel = 4\r\nGamma = 8\r\n";

// The program started with a pipe for each of its standard input and
// output, in a folder; its standard error goes to a file.
class ServerProcess {
 public:
  ServerProcess(const fs::path& folder, const fs::path& err,
                const std::vector<std::string>& arguments) {
    std::vector<std::string> command;
    // With a runner set, it becomes argv[0] and the binary its first argument. execvp looks a name
    // without a slash up in PATH, so a bare command name works here.
    const std::string runner = environment_or("MKROMCALLS_RUNNER", "");
    if (!runner.empty()) command.push_back(runner);
    command.push_back(environment_or("MKROMCALLS_BINARY", MKROMCALLS_BINARY));
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    // The pointers refer into the strings of `command`, so nothing may be added to it from here
    // until execvp.
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // The error file is opened before chdir, so a relative path is still resolved against the
      // test's own folder. Truncation leaves only this start's text in it.
      const int err_file =
          open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err_file < 0 || chdir(folder.c_str()) != 0 || dup2(in[0], 0) < 0 ||
          dup2(out[1], 1) < 0 || dup2(err_file, 2) < 0) {
        // _exit rather than exit: the forked child must not run the test program's exit handlers
        // or flush its copied stdio buffers. Set-up failures end with 126, a failed exec with 127.
        _exit(126);
      }
      // The child still holds the original pipe ends, in[1] among them. Were that write end left
      // open, the server would never see the end of its input after close_input().
      for (int descriptor = 3; descriptor < 1024; ++descriptor) {
        close(descriptor);
      }
      execvp(argv[0], argv.data());
      _exit(127);
    }
    // The parent gives up the child's ends. With out[1] still open here, read() could not report
    // the end of output, and rest() would sit out the poll timeout instead.
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess() {
    close_input();
    if (from_ >= 0) close(from_);
    // A status below zero means the child has not been reaped, so its pid is still its own. After
    // wait() has reaped it, the system may give the number to another process, which must not be
    // killed.
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Writes `bytes` as they are.
  void write_raw(const std::string& bytes) {
    // A pipe may accept only part of a large message, so the loop resumes at the first byte not
    // yet written.
    for (std::size_t at = 0; at < bytes.size();) {
      const ssize_t wrote = write(to_, bytes.data() + at, bytes.size() - at);
      if (wrote <= 0) {
        ADD_FAILURE() << "the server took no more input";
        return;
      }
      at += static_cast<std::size_t>(wrote);
    }
  }
  void send(const json& message) {
    const std::string body = message.dump();
    // Content-Length counts bytes, not characters. body.size() is the right figure because dump()
    // yields UTF-8 in a std::string.
    write_raw("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
              body);
  }
  void close_input() {
    // Setting the descriptor to -1 makes repeated calls harmless: wait() and the destructor both
    // call this, often after a test already has.
    if (to_ >= 0) close(to_);
    to_ = -1;
  }

  // The next message's header and body as they came; empty where none
  // came in time, or the output ended.
  struct Raw {
    std::string header;
    std::string body;
  };
  Raw next_raw() {
    Raw raw;
    std::size_t end;
    // One read may bring part of a header or several messages, so the search runs on the buffer
    // and reads more only while no blank line is found.
    while ((end = buffered_.find("\r\n\r\n")) == std::string::npos) {
      if (!fill()) return {};
    }
    raw.header = buffered_.substr(0, end + 4);
    const std::size_t at = raw.header.find("Content-Length: ");
    if (at == std::string::npos) return {};
    // "Content-Length: " is 16 characters long, and stoul stops at the CR after the digits. For
    // "Content-Length: 2\r\n\r\n{}", `end` is 17, the body starts at 21, and 23 bytes are needed
    // in all.
    const std::size_t length = std::stoul(raw.header.substr(at + 16));
    while (buffered_.size() < end + 4 + length) {
      if (!fill()) return {};
    }
    raw.body = buffered_.substr(end + 4, length);
    // Only this message is removed. Bytes of a following one that came in the same read stay for
    // the next call.
    buffered_.erase(0, end + 4 + length);
    return raw;
  }
  // The next message, parsed; null where none came.
  json next() {
    const Raw raw = next_raw();
    if (raw.body.empty()) return nullptr;
    return json::parse(raw.body);
  }
  // The next message that is no diagnostics, notifications skipped.
  json answer() {
    for (;;) {
      json message = next();
      // Presence of the key is what counts, not its value, so an error reply whose id is null is
      // returned too. A null message is also returned, or the loop would go on after the output
      // ended.
      if (message.is_null() || message.contains("id")) return message;
    }
  }
  // Waits for the program to end: its status, 128 and more for a signal.
  int wait() {
    // Input is closed first, so a server still waiting for a message sees the end and can finish,
    // rather than both sides waiting on each other.
    close_input();
    int status = 0;
    // The child can be reaped only once, so later calls return the stored status. A child ended by
    // signal 9 gives 128 + 9 = 137.
    if (status_ < 0 && waitpid(pid_, &status, 0) == pid_) {
      status_ =
          WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return status_;
  }
  // Everything the program wrote to standard output after what was read.
  std::string rest() {
    // Reads until the output ends or a poll times out. It also works after wait(), since a pipe
    // keeps unread bytes when its writer has gone.
    while (fill()) {
    }
    return buffered_;
  }

 private:
  bool fill() {
    // The minute applies to each call, not to a whole message. When the writer has closed its end,
    // poll still returns and read then gives 0, which counts as no more data.
    pollfd ready = {from_, POLLIN, 0};
    // Wine starts slowly the first time.
    if (poll(&ready, 1, 60'000) <= 0) return false;
    char block[65536];
    const ssize_t got = read(from_, block, sizeof block);
    if (got <= 0) return false;
    buffered_.append(block, static_cast<std::size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  int status_ = -1;
  std::string buffered_;
};

// nlohmann::json turns a braced list into an object when each element is a pair starting with a
// string. Empty braces would give null, which is why callers write json::object() for empty
// parameters.
json request(int id, const std::string& method, json params) {
  return {{"jsonrpc", "2.0"},
          {"id", id},
          {"method", method},
          {"params", std::move(params)}};
}
json notification(const std::string& method, json params) {
  return {
      {"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}
// The protocol counts lines and characters from 0. In kOpen's first line the tab is character 0,
// "tios" starts at 5 and "RecvDel" at 11.
json position_in_main(int line, int character) {
  return {{"textDocument", {{"uri", "file:///project/main.asm"}}},
          {"position", {{"line", line}, {"character", character}}}};
}
// The server gets the document from this text alone, as no test writes a main.asm. The lines hold
// a known call, a misspelt one and an unfinished one, for hover and definition, diagnostics, and
// completion in turn.
const json kOpen = notification(
    "textDocument/didOpen",
    {{"textDocument",
      {{"uri", "file:///project/main.asm"},
       {"languageId", "asm"},
       {"version", 1},
       {"text",
        "\tjsr tios::RecvDel\r\n\tjsr doorsos::RecvDl\r\n\tjsr tios::"}}}});

class LanguageServer : public EndToEnd {
 protected:
  // romcalls.h of kList, RecvDel's notes filled in, in the folder.
  std::string make_include(const std::string& use) {
    write_bytes(at("exec.inc"), kList);
    // EXPECT rather than ASSERT, because the fatal form can only be used in functions returning
    // void.
    EXPECT_EQ(run().status, 0);
    std::string include = with_notes(read_bytes(at("romcalls.h")), "RecvDel",
                                     noted("RecvDel", use));
    write_bytes(at("romcalls.h"), include);
    return include;
  }
  // Each start empties the same server_stderr file, so a test with several servers must read it
  // before starting the next.
  std::unique_ptr<ServerProcess> start_server(
      const std::vector<std::string>& arguments = {"--language-server"}) {
    return std::make_unique<ServerProcess>(folder_, root_ / "server_stderr",
                                           arguments);
  }
  std::string server_stderr() const {
    return read_bytes(root_ / "server_stderr");
  }
};

TEST_F(LanguageServer, AnswersAnEditorAboutTheRomCalls) {
  make_include("deletes the <b>received</b> *file*");
  const auto server = start_server();
  server->send(request(1, "initialize",
                       {{"processId", nullptr},
                        {"rootUri", nullptr},
                        {"capabilities", json::object()}}));
  const ServerProcess::Raw first = server->next_raw();
  // The framing as the protocol has it, CR LF and all, on every platform.
  EXPECT_EQ(first.header, "Content-Length: " +
                              std::to_string(first.body.size()) + "\r\n\r\n");
  const json initialized = json::parse(first.body);
  EXPECT_EQ(initialized["id"], 1);
  EXPECT_EQ(initialized["result"]["capabilities"]["hoverProvider"], true);
  server->send(notification("initialized", json::object()));
  server->send(kOpen);
  const json diagnostics = server->next();
  EXPECT_EQ(diagnostics["method"], "textDocument/publishDiagnostics");
  // Fatal on a mismatch, because the checks below index element 0, which a const array must
  // actually have.
  ASSERT_EQ(diagnostics["params"]["diagnostics"].size(), 1u);
  EXPECT_EQ(diagnostics["params"]["diagnostics"][0]["message"],
            "romcalls.h has no entry RecvDl. Did you mean RecvDel?");
  EXPECT_EQ(diagnostics["params"]["diagnostics"][0]["range"]["start"],
            json::parse(R"({"line":1,"character":5})"));

  // Hover on the prefix and on the name.
  for (const int character : {6, 14}) {
    SCOPED_TRACE(character);
    server->send(
        request(2, "textDocument/hover", position_in_main(0, character)));
    const json hover = server->answer();
    const std::string said = hover["result"]["contents"]["value"];
    // rfind with position 0 matches only at the start of the text. The bytes C2 B7 are the UTF-8
    // middle dot.
    EXPECT_EQ(said.rfind("**RecvDel** \xC2\xB7 `_ROM_CALL_1`\n\n```\n", 0), 0u)
        << said;
    EXPECT_NE(said.find("; Use : deletes the <b>received</b> *file*\n"),
              std::string::npos);
  }
  server->send(request(3, "textDocument/definition", position_in_main(0, 12)));
  const json definition = server->answer();
  const std::string uri = definition["result"]["uri"];
  EXPECT_EQ(uri.substr(uri.size() - 11), "/romcalls.h");
  // From the separator that opens the block to its last equate.
  const std::string include = read_bytes(at("romcalls.h"));
  // The number of line feeds before the first match is its line number counted from 0, the same
  // count the protocol's ranges use.
  const auto line_of = [&include](const std::string& start) {
    const std::size_t found = include.find(start);
    return static_cast<int>(
        std::count(include.begin(),
                   include.begin() + static_cast<std::ptrdiff_t>(found), '\n'));
  };
  EXPECT_EQ(definition["result"]["range"]["start"]["line"],
            line_of("; Function : RecvDel") - 1);
  EXPECT_EQ(definition["result"]["range"]["end"]["line"],
            line_of("romfunc::RecvDel") + 1);

  server->send(request(4, "textDocument/completion", position_in_main(2, 11)));
  const json completion = server->answer();
  std::vector<std::string> labels;
  for (const json& item : completion["result"]["items"]) {
    labels.push_back(item["label"]);
  }
  // The order is that of the list's offsets 0, 4 and 8, not the alphabet, which would put Gamma
  // before RecvDel.
  EXPECT_EQ(labels, (std::vector<std::string>{"Alpha", "RecvDel", "Gamma"}));

  server->send(request(5, "shutdown", nullptr));
  EXPECT_TRUE(server->answer()["result"].is_null());
  server->send(notification("exit", nullptr));
  EXPECT_EQ(server->wait(), 0);
  EXPECT_EQ(server->rest(), "");
  EXPECT_EQ(server_stderr(), "");
  // It wrote nothing.
  EXPECT_EQ(names(), kListAndInclude);
}

TEST_F(LanguageServer, ReadsRomcallsHAgainOnceItChanged) {
  make_include("the first note");
  const auto server = start_server();
  server->send(request(1, "initialize", {{"capabilities", json::object()}}));
  server->answer();
  server->send(kOpen);
  server->next();
  server->send(request(2, "textDocument/hover", position_in_main(0, 12)));
  EXPECT_NE(
      server->answer()["result"]["contents"]["value"].get<std::string>().find(
          "the first note"),
      std::string::npos);
  // A --keep-notes run replaces it, and so does a person's save.
  make_include("a second note, longer");
  ASSERT_EQ(run({"--keep-notes"}).status, 0);
  server->send(request(3, "textDocument/hover", position_in_main(0, 12)));
  EXPECT_NE(
      server->answer()["result"]["contents"]["value"].get<std::string>().find(
          "a second note, longer"),
      std::string::npos);
  make_include("a third");
  server->send(request(4, "textDocument/hover", position_in_main(0, 12)));
  EXPECT_NE(
      server->answer()["result"]["contents"]["value"].get<std::string>().find(
          "a third"),
      std::string::npos);
  server->send(request(5, "shutdown", nullptr));
  server->answer();
  server->send(notification("exit", nullptr));
  EXPECT_EQ(server->wait(), 0);
}

TEST_F(LanguageServer, BadMessagesAreAnsweredAndTheServerGoesOn) {
  make_include("a note");
  const auto server = start_server();
  const auto send_body = [&](const std::string& body) {
    server->write_raw("Content-Length: " + std::to_string(body.size()) +
                      "\r\n\r\n" + body);
  };
  // The closing brace is missing, but the length matches the bytes sent. The JSON fails to parse
  // while the framing holds, so the server can still find where the next message begins.
  send_body("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\"");
  EXPECT_EQ(server->answer()["error"]["code"], -32700);
  // The protocol's code for a request before initialize is -32002. Below, -32601 stands for an
  // unknown method, -32602 for bad parameters and -32600 for a request after shutdown.
  server->send(request(2, "textDocument/hover", position_in_main(0, 12)));
  EXPECT_EQ(server->answer()["error"]["code"], -32002);
  server->send(request(3, "initialize", {{"capabilities", json::object()}}));
  EXPECT_TRUE(server->answer()["result"].is_object());
  server->send(request(4, "workspace/symbol", {{"query", "x"}}));
  const json unknown = server->answer();
  EXPECT_EQ(unknown["error"]["code"], -32601);
  EXPECT_EQ(unknown["id"], 4);
  server->send(request(5, "textDocument/hover", {{"position", 3}}));
  EXPECT_EQ(server->answer()["error"]["code"], -32602);
  server->send(kOpen);
  server->send(request(6, "textDocument/hover", position_in_main(0, 12)));
  EXPECT_TRUE(server->answer()["result"].is_object());
  server->send(request(7, "shutdown", nullptr));
  server->answer();
  server->send(request(8, "textDocument/hover", position_in_main(0, 12)));
  EXPECT_EQ(server->answer()["error"]["code"], -32600);
  server->send(notification("exit", nullptr));
  EXPECT_EQ(server->wait(), 0);
  EXPECT_EQ(server_stderr(), "");
}

TEST_F(LanguageServer, InputItCannotFollowEndsItWithAMessage) {
  make_include("a note");
  struct Case {
    const char* behaviour;
    std::string input;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"a body past the bound", "Content-Length: 67108865\r\n\r\n{}", 1,
       "mkromcalls --language-server: a message's header asks for a body of "
       "67108865 bytes, more than the 67108864 a message may hold; the "
       "server ends.\n"},
      {"no length", "Content-Type: text\r\n\r\n{}", 1,
       "mkromcalls --language-server: a message's header gives no "
       "Content-Length, so the messages can no longer be told apart; the "
       "server ends.\n"},
      {"the end within a body", "Content-Length: 40\r\n\r\n{\"jsonrpc\"", 1,
       "mkromcalls --language-server: the input ended within a message; the "
       "server ends.\n"},
      {"the end without shutdown", "", 1, ""},
      {"the end after shutdown",
       "Content-Length: 58\r\n\r\n{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":"
       "\"initialize\",\"params\":{}}"
       "Content-Length: 44\r\n\r\n{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":"
       "\"shutdown\"}",
       0, ""},
      {"exit without shutdown",
       "Content-Length: 33\r\n\r\n{\"jsonrpc\":\"2.0\",\"method\":\"exit\"}", 1,
       ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.behaviour);
    const auto server = start_server();
    server->write_raw(row.input);
    server->close_input();
    // Output is drained before waiting, so a server with replies to write cannot block on a full
    // pipe while the test waits for it to end.
    server->rest();
    EXPECT_EQ(server->wait(), row.status);
    std::string err = server_stderr();
    // Windows ends the lines of standard error in CR LF.
    for (std::size_t crlf; (crlf = err.find("\r\n")) != std::string::npos;) {
      // Only the CR is erased, leaving the line feed the expected text has.
      err.erase(crlf, 1);
    }
    EXPECT_EQ(err, row.err);
  }
}

}  // namespace
}  // namespace end_to_end

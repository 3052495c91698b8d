// server_session TOOL FOLDER: starts `TOOL --language-server` in FOLDER,
// whose romcalls.h it answers from, and times it as an editor meets it:
// the first answer to initialize from the start, then 200 hovers and 50
// completions of every entry (after a lone prefix), each a round trip from
// the request written to its answer read, and prints their medians. Then
// 20,000 more requests and changes, the server's resident memory read
// before and after them, as it started and once it read romcalls.h. Lines
// "name value unit", for bench/language_server.sh.
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int to_server = -1;
int from_server = -1;
std::string waiting;

void send(const std::string& body) {
  const std::string message =
      "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  for (std::size_t at = 0; at < message.size();) {
    const ssize_t wrote =
        write(to_server, message.data() + at, message.size() - at);
    if (wrote <= 0) {
      std::fprintf(stderr, "server_session: the server took no input\n");
      std::exit(1);
    }
    at += static_cast<std::size_t>(wrote);
  }
}

// The next message's body.
std::string receive() {
  for (;;) {
    const std::size_t end = waiting.find("\r\n\r\n");
    if (end != std::string::npos) {
      const std::size_t length =
          std::stoul(waiting.substr(waiting.find(':') + 1, end));
      if (waiting.size() >= end + 4 + length) {
        std::string body = waiting.substr(end + 4, length);
        waiting.erase(0, end + 4 + length);
        return body;
      }
    }
    pollfd ready = {from_server, POLLIN, 0};
    char block[1 << 16];
    if (poll(&ready, 1, 10'000) <= 0) break;
    const ssize_t got = read(from_server, block, sizeof block);
    if (got <= 0) break;
    waiting.append(block, static_cast<std::size_t>(got));
  }
  std::fprintf(stderr, "server_session: the server did not answer\n");
  std::exit(1);
}

// The answer to the request with `id`, notifications passed over.
std::string answer_to(int id) {
  const std::string tag = "\"id\":" + std::to_string(id) + ",";
  for (;;) {
    std::string body = receive();
    if (body.find(tag) != std::string::npos) return body;
  }
}

double milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The server's resident memory now, in KiB, from /proc.
long resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

std::string hover_request(int id, int line, int character) {
  return "{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(id) +
         ",\"method\":\"textDocument/hover\",\"params\":{\"textDocument\":"
         "{\"uri\":\"file:///bench/main.asm\"},\"position\":{\"line\":" +
         std::to_string(line) + ",\"character\":" + std::to_string(character) +
         "}}}";
}

std::string completion_request(int id) {
  return "{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(id) +
         ",\"method\":\"textDocument/completion\",\"params\":{\"textDocument\":"
         "{\"uri\":\"file:///bench/main.asm\"},\"position\":{\"line\":0,"
         "\"character\":11}}}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: server_session TOOL FOLDER\n");
    return 2;
  }
  // The names of the entries to hover over, from the list.
  std::vector<std::string> names;
  {
    std::ifstream list(std::string(argv[2]) + "/exec.inc");
    std::string line;
    while (std::getline(list, line)) {
      const std::size_t equals = line.find(" = ");
      if (line.empty() || line[0] == ';' || equals == std::string::npos ||
          line.rfind("JUMP_TABLE_SIZE", 0) == 0) {
        continue;
      }
      names.push_back(line.substr(0, equals));
    }
  }
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0 || chdir(argv[2]) != 0) return 1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char flag[] = "--language-server";
  char* child_argv[] = {argv[1], flag, nullptr};
  pid_t pid = 0;
  const Clock::time_point started = Clock::now();
  if (posix_spawn(&pid, argv[1], &actions, nullptr, child_argv, environ) != 0) {
    return 1;
  }
  close(in[0]);
  close(out[1]);
  to_server = in[1];
  from_server = out[0];

  int id = 2;
  send(
      "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":"
      "{\"capabilities\":{}}}");
  answer_to(1);
  const double initialize_ms = milliseconds(Clock::now() - started);
  const long started_kib = resident_kib(pid);
  send("{\"jsonrpc\":\"2.0\",\"method\":\"initialized\",\"params\":{}}");
  // A document that calls every entry, a line each, after a line to
  // complete on.
  std::string text = "\\tjsr tios::\\n";
  for (const std::string& name : names) text += "\\tjsr tios::" + name + "\\n";
  send(
      "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/didOpen\",\"params\":"
      "{\"textDocument\":{\"uri\":\"file:///bench/main.asm\",\"languageId\":"
      "\"asm\",\"version\":1,\"text\":\"" +
      text + "\"}}}");
  receive();  // its diagnostics
  send(hover_request(id, 1, 12));
  answer_to(id++);
  const long opened_kib = resident_kib(pid);

  std::vector<double> hovers;
  for (int round = 0; round < 200; ++round) {
    const int line = 1 + (round * 7) % static_cast<int>(names.size());
    const Clock::time_point asked = Clock::now();
    send(hover_request(id, line, 12));
    answer_to(id++);
    hovers.push_back(milliseconds(Clock::now() - asked));
  }
  std::vector<double> completions;
  std::size_t completion_bytes = 0;
  for (int round = 0; round < 50; ++round) {
    const Clock::time_point asked = Clock::now();
    send(completion_request(id));
    completion_bytes = answer_to(id++).size();
    completions.push_back(milliseconds(Clock::now() - asked));
  }
  const long before_kib = resident_kib(pid);
  // A long session: hovers, completions and edits, 20,000 in all.
  for (int round = 0; round < 20000; ++round) {
    if (round % 10 == 0) {
      send(completion_request(id));
      answer_to(id++);
    } else if (round % 10 == 5) {
      send(
          "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/didChange\","
          "\"params\":{\"textDocument\":{\"uri\":\"file:///bench/main.asm\","
          "\"version\":" +
          std::to_string(round) +
          "},\"contentChanges\":"
          "[{\"range\":{\"start\":{\"line\":0,\"character\":11},\"end\":"
          "{\"line\":0,\"character\":11}},\"text\":\"\"}]}}");
      receive();
    } else {
      send(hover_request(id, 1 + round % static_cast<int>(names.size()), 12));
      answer_to(id++);
    }
  }
  const long after_kib = resident_kib(pid);
  send("{\"jsonrpc\":\"2.0\",\"id\":999999,\"method\":\"shutdown\"}");
  answer_to(999999);
  send("{\"jsonrpc\":\"2.0\",\"method\":\"exit\"}");
  close(to_server);
  int status = 0;
  waitpid(pid, &status, 0);

  std::printf("initialize %.2f ms\n", initialize_ms);
  std::printf("hover %.3f ms\n", median(hovers));
  std::printf("completion %.3f ms\n", median(completions));
  std::printf("completion_items %zu entries\n", names.size());
  std::printf("completion_bytes %zu bytes\n", completion_bytes);
  std::printf("memory_started %ld KiB\n", started_kib);
  std::printf("memory_open %ld KiB\n", opened_kib);
  std::printf("memory_before %ld KiB\n", before_kib);
  std::printf("memory_after %ld KiB\n", after_kib);
  std::printf("status %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}

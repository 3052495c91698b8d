// The language server's side of the protocol: each message's body in,
// the bodies of its answers and notifications out. It starts, answers
// requests about the open documents from the workspace's romcalls.h, and
// ends at `exit`; bad input is answered with the protocol's errors, and
// never ends it.
#ifndef MKROMCALLS_SERVER_LANGUAGE_SERVER_H_
#define MKROMCALLS_SERVER_LANGUAGE_SERVER_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "server/answers.h"
#include "server/open_documents.h"
#include "server/rom_calls.h"

namespace mkromcalls::server {

class LanguageServer {
 public:
  /// A server whose workspace is `folder` (an absolute path) unless the
  /// client names another at `initialize`, or `folder_fixed` (it was given
  /// with -C).
  LanguageServer(std::string folder, bool folder_fixed);
  ~LanguageServer();

  /// Handles one message's body; the bodies to send, in order, go to
  /// `out`. It may throw std::bad_alloc.
  void handle(std::string_view body, std::vector<std::string>& out);

  /// True once `exit` has come; then `exit_status` is the program's.
  bool exited() const { return exited_; }
  /// 0 after `shutdown`, 1 without, as the protocol has it.
  int exit_status() const { return shut_down_ ? 0 : 1; }

 private:
  void request(const nlohmann::json& message, std::vector<std::string>& out);
  void notification(const nlohmann::json& message,
                    std::vector<std::string>& out);
  nlohmann::json initialize(const nlohmann::json& params);
  // Reads romcalls.h again where it changed, and then tells the editor of
  // its state where that changed and sends every open document's
  // diagnostics anew.
  // True when it sent them.
  bool refresh(std::vector<std::string>& out);
  void publish(const std::string& uri, std::vector<std::string>& out);

  std::string folder_;
  bool folder_fixed_ = false;
  bool initialized_ = false;
  bool shut_down_ = false;
  bool exited_ = false;
  ClientWants wants_;
  std::unique_ptr<RomCalls> calls_;
  std::optional<RomCalls::State> told_state_;
  OpenDocuments documents_;
};

}  // namespace mkromcalls::server

#endif  // MKROMCALLS_SERVER_LANGUAGE_SERVER_H_

/*
 * Serves an editor in a loop: one message is read from standard input, its body is handled, and
 * the answers are written in order before the next is read. One server object lives through the
 * whole loop and keeps the state that decides the exit status. Input that cannot be followed,
 * output that cannot be written and a shortage of memory each end the run with a message and
 * status 1.
 */
#include "runs/language_server_run.h"

#include <new>
#include <string>
#include <vector>

#include "files/folder_names.h"
#include "files/standard_input.h"
#include "messages/console.h"
#include "messages/messages.h"
#include "server/language_server.h"
#include "server/message_reader.h"

namespace mkromcalls {

namespace {

// The status of a server that ends without the protocol's exit.
constexpr int kEndedAbruptly = 1;

}  // namespace

int run_language_server(bool folder_given) {
  try {
    StandardInput input;
    server::MessageReader reader(input);
    server::LanguageServer language_server(current_folder().value_or("."),
                                           folder_given);
    std::vector<std::string> out;
    for (;;) {
      switch (reader.next()) {
        case server::MessageReader::Outcome::kMessage:
          // Leaves only the switch; the other outcomes return from the function.
          break;
        case server::MessageReader::Outcome::kEnd:
          // Input that ends between messages is no error here: the server's state gives the
          // status.
          return language_server.exit_status();
        case server::MessageReader::Outcome::kEndWithin:
          print_error(messages::kInputEndedWithin);
          return kEndedAbruptly;
        case server::MessageReader::Outcome::kReadFailed:
          print_error(messages::kInputUnreadable);
          return kEndedAbruptly;
        case server::MessageReader::Outcome::kNoLength:
          print_error(messages::kNoContentLength);
          return kEndedAbruptly;
        case server::MessageReader::Outcome::kHeaderTooLong:
          print_error(messages::header_too_long(server::kMostHeaderBytes));
          return kEndedAbruptly;
        case server::MessageReader::Outcome::kBodyTooLarge:
          print_error(messages::body_too_large(reader.asked_length(),
                                               server::kMostBodyBytes));
          return kEndedAbruptly;
      }
      // The vector is reused, so answers to the previous message would be sent again without this.
      out.clear();
      language_server.handle(reader.body(), out);
      for (const std::string& body : out) {
        // The header goes first, and when it cannot be written the body is not tried.
        if (!write_protocol(server::header_of(body)) || !write_protocol(body)) {
          print_error(messages::kOutputUnwritable);
          return kEndedAbruptly;
        }
      }
      // Asked only after the answers are written, so none made for the last message is lost.
      if (language_server.exited()) return language_server.exit_status();
    }
  } catch (const std::bad_alloc&) {
    print_error(messages::kServerOutOfMemory);
    return kEndedAbruptly;
  }
}

}  // namespace mkromcalls

#include "files/posix/ending_signals.h"

#include <limits.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace mkromcalls {

namespace {

// The temporary file that a signal must remove, as a C string that the
// handler can read: set while one exists, and changed only while the
// signals are blocked.
char pending_path[PATH_MAX];
volatile std::sig_atomic_t pending = 0;

constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

sigset_t ending_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal_number : kEndingSignals) {
    sigaddset(&signals, signal_number);
  }
  return signals;
}

extern "C" void remove_pending_and_end(int signal_number) {
  if (pending != 0) unlink(pending_path);
  // End as the signal would have ended the process: it is blocked while
  // the handler runs, and ends the process as soon as the handler returns.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

void install_ending_signal_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int signal_number : kEndingSignals) {
    struct sigaction before = {};
    if (sigaction(signal_number, nullptr, &before) != 0 ||
        before.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action = {};
    action.sa_handler = remove_pending_and_end;
    action.sa_mask = ending_signals();
    sigaction(signal_number, &action, nullptr);
  }
}

void remove_on_ending_signal(const std::string& path) {
  if (path.size() >= sizeof pending_path) return;
  std::memcpy(pending_path, path.c_str(), path.size() + 1);
  pending = 1;
}

void keep_on_ending_signal() { pending = 0; }

EndingSignalsBlocked::EndingSignalsBlocked() {
  const sigset_t signals = ending_signals();
  sigprocmask(SIG_BLOCK, &signals, &saved_);
}

EndingSignalsBlocked::~EndingSignalsBlocked() {
  sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace mkromcalls

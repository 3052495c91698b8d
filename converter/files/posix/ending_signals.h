// A run ended by a signal (Ctrl+C, kill, a closed terminal) removes the
// temporary file it made, and a file being made or put in its place is
// never left half done by one: the signals wait until it is.
#ifndef MKROMCALLS_FILES_POSIX_ENDING_SIGNALS_H_
#define MKROMCALLS_FILES_POSIX_ENDING_SIGNALS_H_

#include <signal.h>

#include <string>

namespace mkromcalls {

/// Installs, once, the handler that removes the file named by
/// `remove_on_ending_signal` and then ends the process by the signal, for
/// each of SIGHUP, SIGINT, SIGQUIT and SIGTERM that the run was not
/// started with ignored (under nohup, it goes on being ignored).
void install_ending_signal_handlers();

/// From now on, a signal that ends the run removes `path` first; a path
/// too long to hold is not removed. Call it while EndingSignalsBlocked.
void remove_on_ending_signal(const std::string& path);
/// From now on, a signal removes no file. Call it while
/// EndingSignalsBlocked.
void keep_on_ending_signal();

/// Holds the ending signals back while it lives, so that a file made or
/// renamed and the handler's record of it change as one step.
class EndingSignalsBlocked {
 public:
  EndingSignalsBlocked();
  ~EndingSignalsBlocked();
  EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
  EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace mkromcalls

#endif  // MKROMCALLS_FILES_POSIX_ENDING_SIGNALS_H_

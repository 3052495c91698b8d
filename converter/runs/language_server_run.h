// The run of --language-server: the Language Server Protocol over standard
// input and output, for an editor that starts the server.
#ifndef MKROMCALLS_RUNS_LANGUAGE_SERVER_RUN_H_
#define MKROMCALLS_RUNS_LANGUAGE_SERVER_RUN_H_

namespace mkromcalls {

/// Speaks the protocol until `exit` or the end of input, answering from
/// the romcalls.h of the workspace: the folder the client names, or the
/// current folder where it names none or `folder_given` (by -C). Writes no
/// file. Returns 0 after `shutdown` then `exit` (or the end of input), 1
/// without `shutdown`; 1, having said why on standard error, where the
/// input cannot be followed (a body past its bound, a header without a
/// length), cannot be read, or the output cannot be written.
int run_language_server(bool folder_given);

}  // namespace mkromcalls

#endif  // MKROMCALLS_RUNS_LANGUAGE_SERVER_RUN_H_

// The local socket through which quorix-ctl reaches the running program.
//
// The socket lives in a directory that only its user can enter (mode 0700):
// $XDG_RUNTIME_DIR/quorix, or /tmp/quorix-UID when there is no runtime directory. The program
// serves it on a thread of its own and answers only connections of its own user (the peer's
// credentials, SO_PEERCRED); quorix-ctl sends one request line and reads one answer line.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>

#include "platform/control/control_message.h"
#include "platform/control/restore_request.h"

namespace quorix {

inline constexpr const char* CONTROL_SOCKET_NAME = "control.sock";

// The control directory for the environment's XDG_RUNTIME_DIR (when it is set and absolute) and
// the user id.
std::string ControlDirectory(const char* runtimeDirectory, uid_t uid);
// The control directory of this process: its XDG_RUNTIME_DIR and effective user.
std::string ControlDirectory();

// Makes sure directory exists as a real directory (not a link) owned by uid that nobody else may
// enter: creates it with mode 0700, or takes group and other rights away from one of uid's.
// Returns an empty string, or what is wrong.
std::string PreparePrivateDirectory(const std::string& directory, uid_t uid);

class ControlServer {
 public:
  // Receives each command id asked for, on the server's thread; returns an empty string when it
  // took the command, or why it refused it (the client hears "error: " and the reason).
  using Handler = std::function<std::string(int id)>;

  // Receives each restore request on the server's thread (the reply waits for it); returns an
  // empty string when the restore was done, or why not.
  using RestoreHandler = std::function<std::string(const RestoreRequest& request)>;

  // Receives one command id in place of Handler, on the server's thread (the reply waits for
  // it), and answers what came of it.
  using AnsweredHandler = std::function<ControlAnswer()>;
  ControlServer() = default;
  ~ControlServer();
  ControlServer(const ControlServer&) = delete;
  ControlServer& operator=(const ControlServer&) = delete;

  // Listens on directory/control.sock (replacing a socket left there by an ended program) and
  // serves requests of user allowedUid until Stop. Returns an empty string, or what went wrong.
  std::string Start(const std::string& directory, Handler handler, uid_t allowedUid);
  std::string Start(const std::string& directory, Handler handler);  // this process's user
  // Set before Start; without one, restore requests are unknown commands.
  void SetRestoreHandler(RestoreHandler handler) { m_restoreHandler = std::move(handler); }
  // Set before Start: command `id` goes to `handler` instead of Handler.
  void SetAnsweredCommand(int id, AnsweredHandler handler) { m_answered[id] = std::move(handler); }
  // Stops serving and removes the socket; harmless when not started.
  void Stop();
  const std::string& SocketPath() const { return m_path; }

 private:
  void Serve();
  void ServeOne(int connection);

  Handler m_handler;
  RestoreHandler m_restoreHandler;
  std::map<int, AnsweredHandler> m_answered;
  uid_t m_allowedUid = 0;
  std::string m_path;
  int m_listen = -1;
  int m_stopRead = -1;  // the server thread also waits on this pipe: a byte stops it
  int m_stopWrite = -1;
  std::thread m_thread;
};

enum class ControlResult {
  Done,         // the program took the command (the reply may say what it did)
  NothingDone,  // the program took the command, but had nothing to do it on (the reply says so)
  NoInstance,   // no program is listening
  Unsafe,       // the control directory is not private to this user
  Refused,      // the program refused the request (another user, or a command it does not know)
  Failed,       // the connection broke or timed out
};

// Sends one request line to the program listening in directory and returns what came of it;
// `reply` receives the program's answer line.
ControlResult SendControlRequest(const std::string& directory, const std::string& request,
                                 std::string& reply);

}  // namespace quorix

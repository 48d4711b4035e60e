/*
 * Carries control requests between two processes of one user over a Unix socket in a private
 * directory. The server runs a thread that takes one connection at a time, checks the peer's user,
 * reads one line, passes it to a handler and writes one line back. A pipe wakes that thread when
 * the server stops. The client side checks the directory, connects, sends its line and sorts the
 * reply by its prefix.
 */
#include "platform/control/control_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/control/control_message.h"
#include "platform/control/fd_wait.h"

namespace quorix {
namespace {

// How long one side waits for the other's line.
constexpr int REQUEST_TIMEOUT_MS = 1000;
// Longer than the request timeout because the handler runs within this wait.
constexpr int REPLY_TIMEOUT_MS = 5000;
constexpr mode_t PRIVATE_MODE = 0700;
constexpr std::size_t MAX_REPLY = 256;

// Reads errno, so it must be called before any cleanup that could change it.
std::string ErrorText(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// The socket's address; false when the path is too long for one.
bool SocketAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  // The terminating zero needs room too: with the 108 bytes Linux gives sun_path, 107 characters
  // is the longest path.
  if (path.size() >= sizeof(address.sun_path)) {
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

std::string SocketPathIn(const std::string& directory) {
  return directory + "/" + CONTROL_SOCKET_NAME;
}

// Reads one line (at most `limit` bytes) within timeoutMs; nullopt when none came whole.
std::optional<std::string> ReadLine(int fd, std::size_t limit, int timeoutMs) {
  std::string line;
  std::array<char, 64> chunk{};
  while (line.size() < limit) {
    pollfd p{fd, POLLIN, 0};
    // A signal that interrupts the wait is no failure; the loop polls again. A timeout or an error
    // gives up, and what was read so far is dropped.
    const int ready = poll(&p, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0) {
      return std::nullopt;
    }
    // Asks for no more than the limit leaves, so the line cannot grow past it.
    const ssize_t n = recv(fd, chunk.data(), std::min(chunk.size(), limit - line.size()), 0);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return std::nullopt;
    }
    line.append(chunk.data(), static_cast<std::size_t>(n));
    // Testing the last byte is enough for a protocol in which each side sends a single line and
    // then no more.
    if (line.back() == '\n') {
      return line;
    }
  }
  return line.empty() ? std::nullopt : std::optional<std::string>(line);
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    // send may take only part of the text, so the rest goes round again. MSG_NOSIGNAL turns a
    // closed peer into an error return instead of a SIGPIPE, which would end the process by
    // default.
    const ssize_t n = send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool PeerIsUser(int connection, uid_t uid) {
  ucred peer{};
  socklen_t length = sizeof(peer);
  // The kernel supplies these credentials, so they do not depend on anything the peer writes.
  return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
         length == sizeof(peer) && peer.uid == uid;
}

// Setting the descriptor to -1 makes a second call harmless, which Stop relies on after a Start
// that failed.
void CloseFd(int& fd) {
  if (fd >= 0) {
    close(fd);
    fd = -1;
  }
}

}  // namespace

std::string ControlDirectory(const char* runtimeDirectory, uid_t uid) {
  // An unset or relative path falls back to a directory under /tmp, with the user id in its name
  // to keep users apart.
  if (runtimeDirectory != nullptr && runtimeDirectory[0] == '/') {
    return std::string(runtimeDirectory) + "/quorix";
  }
  return "/tmp/quorix-" + std::to_string(uid);
}

std::string ControlDirectory() {
  return ControlDirectory(std::getenv("XDG_RUNTIME_DIR"), geteuid());
}

std::string PreparePrivateDirectory(const std::string& directory, uid_t uid) {
  // An existing directory is accepted here and then goes through the same checks as a new one.
  if (mkdir(directory.c_str(), PRIVATE_MODE) != 0 && errno != EEXIST) {
    return ErrorText("cannot create " + directory);
  }
  struct stat info {};
  // lstat does not follow a symbolic link, so a link in the directory's place fails the directory
  // test below.
  if (lstat(directory.c_str(), &info) != 0) {
    return ErrorText("cannot inspect " + directory);
  }
  if (!S_ISDIR(info.st_mode)) {
    return directory + " is not a directory";
  }
  if (info.st_uid != uid) {
    return directory + " belongs to another user";
  }
  // 077 covers all group and other bits: mode 0755 is narrowed to 0700, while 0700 is left alone.
  if ((info.st_mode & 077) != 0 && chmod(directory.c_str(), PRIVATE_MODE) != 0) {
    return ErrorText("cannot make " + directory + " private");
  }
  return {};
}

ControlServer::~ControlServer() {
  Stop();
}

std::string ControlServer::Start(const std::string& directory, Handler handler) {
  return Start(directory, std::move(handler), geteuid());
}

std::string ControlServer::Start(const std::string& directory, Handler handler, uid_t allowedUid) {
  // Lets a running server be started again, and leaves the members empty if a later step fails.
  Stop();
  // The directory must belong to the user this process runs as, whatever allowedUid says;
  // allowedUid only decides whose connections are served.
  if (std::string problem = PreparePrivateDirectory(directory, geteuid()); !problem.empty()) {
    return problem;
  }
  const std::string path = SocketPathIn(directory);
  sockaddr_un address{};
  if (!SocketAddress(path, address)) {
    return "socket path too long: " + path;
  }
  m_listen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_listen < 0) {
    return ErrorText("socket");
  }
  // Only one program runs at a time (single instance): a socket found here was left behind.
  unlink(path.c_str());
  // bind creates the socket file, so its mode can only be set afterwards; listen comes last, and
  // until then connection attempts are refused.
  if (bind(m_listen, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      chmod(path.c_str(), 0600) != 0 || listen(m_listen, 4) != 0) {
    // The message is built before the cleanup, as close and unlink may overwrite errno.
    std::string problem = ErrorText("cannot listen on " + path);
    CloseFd(m_listen);
    unlink(path.c_str());
    return problem;
  }
  std::array<int, 2> stop{};
  if (pipe2(stop.data(), O_CLOEXEC) != 0) {
    std::string problem = ErrorText("pipe");
    CloseFd(m_listen);
    unlink(path.c_str());
    return problem;
  }
  m_stopRead = stop[0];
  m_stopWrite = stop[1];
  // Stored only once the socket listens, so Stop removes no file after a failed Start.
  m_path = path;
  m_handler = std::move(handler);
  m_allowedUid = allowedUid;
  // Started last because the thread reads the members set above without a lock.
  m_thread = std::thread([this] { Serve(); });
  return {};
}

// Must not be called from a handler: handlers run on the serving thread, which cannot join itself.
// It may be called repeatedly or before any Start.
void ControlServer::Stop() {
  if (m_thread.joinable()) {
    const char byte = 0;
    while (write(m_stopWrite, &byte, 1) < 0 && errno == EINTR) {
    }
    // The thread still waits on the listening socket and the pipe, so they are closed only after
    // it has ended. A handler in progress is waited for.
    m_thread.join();
  }
  CloseFd(m_listen);
  CloseFd(m_stopRead);
  CloseFd(m_stopWrite);
  if (!m_path.empty()) {
    unlink(m_path.c_str());
    m_path.clear();
  }
}

void ControlServer::Serve() {
  // Any result other than Readable ends the thread. A failed accept does not; the loop just waits
  // for the next connection.
  while (WaitReadable(m_listen, m_stopRead) == FdWait::Readable) {
    int connection = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection >= 0) {
      ServeOne(connection);
      CloseFd(connection);
    }
  }
}

void ControlServer::ServeOne(int connection) {
  // Checked before anything is read, so another user's request never reaches a parser or handler.
  if (!PeerIsUser(connection, m_allowedUid)) {
    WriteAll(connection, CONTROL_REPLY_REFUSED);
    return;
  }
  const std::optional<std::string> request =
      ReadLine(connection, MAX_RESTORE_REQUEST, REQUEST_TIMEOUT_MS);
  // Without a restore handler the line is not tried as a restore request and can only be a
  // command.
  const std::optional<RestoreRequest> restore =
      request && m_restoreHandler ? ParseRestoreRequest(*request) : std::nullopt;
  const std::optional<int> id = request ? ParseControlRequest(*request) : std::nullopt;
  if (!id && !restore) {
    WriteAll(connection, CONTROL_REPLY_UNKNOWN);
    return;
  }
  // A restore request skips the lookup, and *id is read only when there is none, where the test
  // above guarantees an id. Commands found in m_answered supply a complete answer, including
  // "nothing to do".
  if (const auto answered = restore ? m_answered.end() : m_answered.find(*id);
      answered != m_answered.end()) {
    WriteAll(connection, FormatControlReply(answered->second()));
    return;
  }
  // The other handlers answer with a refusal, or nothing when they took the request.
  std::string refusal = restore ? m_restoreHandler(*restore) : m_handler(*id);
  const ControlAnswer::Kind kind =
      refusal.empty() ? ControlAnswer::Kind::Done : ControlAnswer::Kind::Refused;
  // An empty refusal becomes the bare "ok" line.
  WriteAll(connection, FormatControlReply({kind, std::move(refusal)}));
}

ControlResult SendControlRequest(const std::string& directory, const std::string& request,
                                 std::string& reply) {
  reply.clear();
  struct stat info {};
  if (lstat(directory.c_str(), &info) != 0) {
    return ControlResult::NoInstance;
  }
  // The same conditions that PreparePrivateDirectory sets up, but here nothing is repaired: a
  // directory that differs is not used.
  if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & 077) != 0) {
    return ControlResult::Unsafe;
  }
  sockaddr_un address{};
  if (!SocketAddress(SocketPathIn(directory), address)) {
    return ControlResult::NoInstance;
  }
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return ControlResult::Failed;
  }
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    // ENOENT means no socket file, ECONNREFUSED a file that nobody listens on. errno is read
    // before CloseFd, which could change it.
    const bool absent = errno == ENOENT || errno == ECONNREFUSED;
    CloseFd(fd);
    return absent ? ControlResult::NoInstance : ControlResult::Failed;
  }
  // A program that refuses this user answers at once and may close before reading the request,
  // so its answer is read even when the request could not be written whole.
  (void)WriteAll(fd, request + "\n");
  // Stays Failed, with an empty reply, when no answer arrives in time.
  ControlResult result = ControlResult::Failed;
  if (const std::optional<std::string> line = ReadLine(fd, MAX_REPLY, REPLY_TIMEOUT_MS)) {
    reply = *line;
    if (reply == CONTROL_REPLY_OK || reply.starts_with(CONTROL_REPLY_DONE_PREFIX)) {
      result = ControlResult::Done;
    } else if (reply.starts_with(CONTROL_REPLY_NONE_PREFIX)) {
      result = ControlResult::NothingDone;
    } else {
      // Every other line counts as a refusal, also one with an unknown prefix.
      result = ControlResult::Refused;
    }
  }
  CloseFd(fd);
  return result;
}

}  // namespace quorix

/*
 * Sleeps in one poll over both descriptors, with no timeout, and turns their revents into a single
 * FdWait.
 */
#include "platform/control/fd_wait.h"

#include <poll.h>

#include <array>
#include <cerrno>

namespace quorix {

FdWait WaitReadable(int fd, int stopFd) {
  for (;;) {
    std::array<pollfd, 2> fds{pollfd{fd, POLLIN, 0}, pollfd{stopFd, POLLIN, 0}};
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return FdWait::Failed;
    }
    // Any event on stopFd counts, so a hang-up or error there stops the thread too.
    if (fds[1].revents != 0) {
      return FdWait::Stopped;
    }
    if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
      return FdWait::Failed;
    }
    if ((fds[0].revents & POLLIN) != 0) {
      return FdWait::Readable;
    }
  }
}

}  // namespace quorix

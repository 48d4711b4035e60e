// Waiting on a file descriptor with a second one that asks the waiting thread to stop: the
// service threads of the control socket and of the udev monitor sleep here.
#pragma once

namespace quorix {

enum class FdWait { Readable, Stopped, Failed };

// Blocks until fd can be read (Readable), stopFd can be read (Stopped, which wins when both
// can), or fd reports an error or hang-up or poll fails (Failed). Interrupted waits go on.
FdWait WaitReadable(int fd, int stopFd);

}  // namespace quorix

// Only one copy of the program runs per user. The first holds an exclusive lock on
// BELMO_TP_SETTING.lock in the user's private control directory, beside the control socket, until
// it ends; nobody else can create or hold that file. A later start hands its options to the
// running copy over the control socket instead: the running window comes back to the front.
#pragma once

#include <string>
#include <vector>

namespace quorix {

inline constexpr const char* SINGLE_INSTANCE_NAME = "BELMO_TP_SETTING";

enum class InstanceLock {
  Acquired,       // this is the only running copy of the user
  HeldByAnother,  // another copy of the user runs
  Unavailable,    // the directory or the lock file cannot be used (see Problem())
};

class SingleInstanceGuard {
 public:
  // The lock file directory/name.lock. The directory is the control directory (ControlDirectory())
  // and is checked as it is: created with mode 0700, refused when it is a link or another user's.
  explicit SingleInstanceGuard(std::string directory,
                               const std::string& name = SINGLE_INSTANCE_NAME);
  ~SingleInstanceGuard();
  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

  // Takes the lock, which is then held until the guard is destroyed (or the process ends, however
  // it ends: a lock file left behind holds nothing). Asking again while holding it keeps it.
  InstanceLock Acquire();
  // Why the lock was Unavailable.
  const std::string& Problem() const { return m_problem; }

 private:
  std::string m_directory;
  std::string m_path;
  std::string m_problem;
  int m_fd = -1;
};

// What a second start asks of the running copy, one control request each, in order: "service"
// when it was started with --service, "show" (the window shown and raised, also after QUIT hid
// it), then the id of each --command.
std::vector<std::string> HandOverRequests(bool service, const std::vector<int>& commands);

// Sends the requests to the copy serving the control socket in directory, waiting up to
// waitMs for one that has only just started and does not serve yet. True when it took every one;
// false when it cannot be reached (or refused one), which leaves the rest unsent.
bool HandOver(const std::string& directory, const std::vector<std::string>& requests,
              int waitMs = 3000);

}  // namespace quorix

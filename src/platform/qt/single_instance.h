// Only one copy of the program runs at a time: the first holds a lock file named after
// "BELMO_TP_SETTING" in the temporary directory until it ends.
#pragma once

#include <QLockFile>
#include <QString>

namespace quorix {

inline constexpr const char* SINGLE_INSTANCE_NAME = "BELMO_TP_SETTING";

class SingleInstanceGuard {
 public:
  // The lock file directory/name.lock; by default in QDir::tempPath().
  explicit SingleInstanceGuard(const QString& directory = QString(),
                               const QString& name = QString::fromLatin1(SINGLE_INSTANCE_NAME));
  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

  // True when this is the only running copy; the lock is then held until the guard is destroyed.
  // A lock left behind by a copy that died no longer counts.
  bool Acquire();

 private:
  QLockFile m_lock;
};

}  // namespace quorix

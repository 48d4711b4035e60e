#include "platform/qt/single_instance.h"

#include <QDir>

namespace quorix {
namespace {

QString LockPath(const QString& directory, const QString& name) {
  const QString dir = directory.isEmpty() ? QDir::tempPath() : directory;
  return QDir(dir).filePath(name + QStringLiteral(".lock"));
}

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& directory, const QString& name)
    : m_lock(LockPath(directory, name)) {
  // Held for as long as the program runs, however long that is: only a dead owner makes the
  // lock stale.
  m_lock.setStaleLockTime(0);
}

bool SingleInstanceGuard::Acquire() {
  return m_lock.isLocked() || m_lock.tryLock(0);
}

}  // namespace quorix

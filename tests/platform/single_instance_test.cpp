#include "platform/qt/single_instance.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace quorix {
namespace {

TEST(SingleInstanceTest, SecondCopyIsRefusedUntilTheFirstEnds) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  {
    SingleInstanceGuard first(dir.path());
    ASSERT_TRUE(first.Acquire());
    EXPECT_TRUE(first.Acquire());  // asking again keeps the lock
    EXPECT_TRUE(QFile::exists(dir.filePath("BELMO_TP_SETTING.lock")));
    SingleInstanceGuard second(dir.path());
    EXPECT_FALSE(second.Acquire());
  }
  SingleInstanceGuard third(dir.path());
  EXPECT_TRUE(third.Acquire());
}

TEST(SingleInstanceTest, LockLeftByADeadCopyIsTakenOver) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A lock file in QLockFile's format whose owner (a process id that cannot exist) is gone.
  QFile stale(dir.filePath("BELMO_TP_SETTING.lock"));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("2147483646\nquorix\n\n");
  stale.close();
  SingleInstanceGuard guard(dir.path());
  EXPECT_TRUE(guard.Acquire());
}

}  // namespace
}  // namespace quorix

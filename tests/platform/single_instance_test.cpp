#include "platform/qt/shell/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <filesystem>

namespace quorix {
namespace {

TEST(SingleInstanceTest, SecondCopyIsRefusedUntilTheFirstEnds) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string runtime = dir.filePath("quorix").toStdString();
  {
    SingleInstanceGuard first(runtime);
    ASSERT_EQ(first.Acquire(), InstanceLock::Acquired);
    EXPECT_EQ(first.Acquire(), InstanceLock::Acquired);  // asking again keeps the lock
    EXPECT_TRUE(QFile::exists(dir.filePath("quorix/BELMO_TP_SETTING.lock")));
    struct stat info {};
    ASSERT_EQ(lstat(runtime.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);  // the control directory, made as the socket's is
    SingleInstanceGuard second(runtime);
    EXPECT_EQ(second.Acquire(), InstanceLock::HeldByAnother);
  }
  SingleInstanceGuard third(runtime);
  EXPECT_EQ(third.Acquire(), InstanceLock::Acquired);
}

TEST(SingleInstanceTest, LockLeftByADeadCopyIsTakenOver) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A lock file whose holder is gone (here: in the format of the old lock, naming a process id
  // that cannot exist) holds nothing.
  QFile stale(dir.filePath("BELMO_TP_SETTING.lock"));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("2147483646\nquorix\n\n");
  stale.close();
  SingleInstanceGuard guard(dir.path().toStdString());
  EXPECT_EQ(guard.Acquire(), InstanceLock::Acquired);
}

TEST(SingleInstanceTest, ADirectoryThatIsNotPrivateToTheUserIsNotUsed) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string real = dir.filePath("real").toStdString();
  ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
  // A link planted where the directory belongs: the lock never lands where it points.
  const std::string link = dir.filePath("link").toStdString();
  std::filesystem::create_directory_symlink(real, link);
  SingleInstanceGuard linked(link);
  EXPECT_EQ(linked.Acquire(), InstanceLock::Unavailable);
  EXPECT_NE(linked.Problem(), "");
  EXPECT_FALSE(QFile::exists(dir.filePath("real/BELMO_TP_SETTING.lock")));
  // A lock file that is a link is not followed either.
  const std::string target = dir.filePath("elsewhere").toStdString();
  std::filesystem::create_symlink(target, real + "/BELMO_TP_SETTING.lock");
  SingleInstanceGuard guard(real);
  EXPECT_EQ(guard.Acquire(), InstanceLock::Unavailable);
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(SingleInstanceTest, ASecondStartHandsOverItsOptions) {
  EXPECT_EQ(HandOverRequests(false, {}), std::vector<std::string>{"show"});
  EXPECT_EQ(HandOverRequests(true, {1025, 1012}),
            (std::vector<std::string>{"service", "show", "1025", "1012"}));
}

}  // namespace
}  // namespace quorix

// A second start while the program runs: it finds the user's lock held, hands its options to the
// running copy over the control socket, and the running window comes back to the front, also
// after QUIT hid it. A copy that cannot be reached is reported, so that the start can say so.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "app/control_ids.h"
#include "gui/dialog_session.h"
#include "platform/control/control_socket.h"
#include "platform/qt/control_bridge.h"
#include "platform/qt/single_instance.h"
#include "scratch_directory.h"

namespace quorix {
namespace {

using test_support::ScratchDirectory;
using testing::EnsureApplication;
using testing::RecordingLink;
using testing::Session;
using testing::WaitUntil;

class SecondStartTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureApplication(); }
  std::string Directory() const { return m_scratch.File("runtime"); }

 private:
  ScratchDirectory m_scratch;
};

TEST_F(SecondStartTest, BringsBackTheWindowThatQuitHid) {
  RecordingLink link(true);
  Session s(link, true);
  SingleInstanceGuard running(Directory());
  ASSERT_EQ(running.Acquire(), InstanceLock::Acquired);
  ControlServer server;
  ASSERT_EQ(ServeControlRequests(server, s.window, Directory()), "");
  s.window.RunCommand(IDC_QUIT);
  ASSERT_TRUE(WaitUntil([&] { return !s.window.isVisible(); }));

  SingleInstanceGuard second(Directory());
  ASSERT_EQ(second.Acquire(), InstanceLock::HeldByAnother);
  // Sent from another thread, as the second process would, while the GUI thread runs.
  std::atomic<bool> done{false};
  bool handed = false;
  std::thread start([&] {
    handed = HandOver(Directory(), HandOverRequests(true, {}));
    done = true;
  });
  ASSERT_TRUE(WaitUntil([&] { return done.load() && s.window.isVisible(); }));
  start.join();
  EXPECT_TRUE(handed);
  EXPECT_FALSE(s.window.IsFullScreenMode());
  EXPECT_TRUE(s.Visible(IDC_FINE_TUNE));  // its --service reached the running window
  EXPECT_TRUE(s.Visible(IDC_CALIBRATE));
}

TEST_F(SecondStartTest, WaitsForACopyThatHasNotBegunServingAndGivesUpOnNone) {
  EXPECT_FALSE(HandOver(Directory(), {"show"}, 200));

  std::atomic<int> shown{0};
  std::atomic<bool> done{false};
  bool handed = false;
  std::thread start([&] {
    handed = HandOver(Directory(), {"show"}, 5000);
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ControlServer server;
  ASSERT_EQ(server.Start(Directory(),
                         [&](int id) {
                           if (id == IDC_SHOW_WINDOW) {
                             ++shown;
                           }
                         }),
            "");
  start.join();
  EXPECT_TRUE(handed);
  EXPECT_EQ(shown.load(), 1);
}

}  // namespace
}  // namespace quorix

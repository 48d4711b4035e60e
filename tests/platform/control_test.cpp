// quorix-ctl's side of the program: the request lines, the private control directory, and the
// socket served for a running window (round trip, unknown command, no program, another user,
// a second start of the program).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QPushButton>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/dialog/control_ids.h"
#include "dialog_session.h"
#include "platform/control/control_message.h"
#include "platform/control/control_socket.h"
#include "platform/qt/shell/control_bridge.h"
#include "platform/qt/shell/single_instance.h"
#include "support/fake_link.h"
#include "support/scratch_directory.h"

namespace quorix {
namespace {

using test_support::EnsureApplication;
using test_support::FakeLink;
using test_support::ScratchDirectory;
using test_support::Session;
using test_support::SessionOptions;
using test_support::WaitUntil;

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(ControlMessageTest, RequestsNameACommandOrGiveItsId) {
  const struct {
    const char* request;
    std::optional<int> id;
  } cases[] = {
      {"calibrate", IDC_CALIBRATE},
      {"set-system\n", IDC_SET_SYSTEM},
      {"calibrate-step\r\n", IDC_NINE_POINT_STEP},
      {"fine-tune", IDC_FINE_TUNE},
      {"auto-set-para", IDC_AUTO_SET_PARA},
      {"display-para", IDC_DISPLAY_PARA},
      {"toggle-touch", IDC_TOUCH_OUTPUT},
      {"shortcut-8", IDC_SHORTCUT8},
      {"shortcut-4", IDC_SHORTCUT4},
      {"clear-shortcut", IDC_CLEAR_SHORTCUT},
      {"open-usb", IDC_OPEN_USB},
      {"close-usb", IDC_CLOSE_USB},
      {"about", IDM_ABOUT},
      {"show", IDC_SHOW_WINDOW},
      {"service\n", IDC_SERVICE_MODE},
      {"cancel", IDC_CANCEL_PROCEDURE},
      {"quit", IDC_QUIT},
      {"close", IDC_CANCEL},
      {"1007", 1007},
      {"0", 0},
      {"65535\n", 65535},
      {"65536", std::nullopt},
      {"000001", std::nullopt},  // longer than an id
      {"-1", std::nullopt},
      {"+5", std::nullopt},
      {" 1007", std::nullopt},
      {"Calibrate", std::nullopt},
      {"calibrate\n\n", std::nullopt},
      {"calibrate\r", std::nullopt},
      {"", std::nullopt},
      {"\n", std::nullopt},
      {"recalibrate", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseControlRequest(c.request), c.id) << '"' << c.request << '"';
  }
  EXPECT_FALSE(ParseControlRequest(std::string(MAX_CONTROL_REQUEST + 1, '1')));
  EXPECT_FALSE(ParseControlRequest(std::string_view("1007\0", 5)));
  for (const ControlCommand& c : ControlCommands()) {
    EXPECT_NE(ControlCommandList().find(std::string("  ") + c.name + " "), std::string::npos)
        << c.name;
  }
}

// An answer is one line whatever its text holds, and its text comes back from the line.
TEST(ControlMessageTest, AnswersAreOneLineAndGiveBackTheirText) {
  using Kind = ControlAnswer::Kind;
  const struct {
    ControlAnswer answer;
    const char* line;
    const char* text;
  } cases[] = {
      {{Kind::Done, ""}, "ok\n", "ok"},
      {{Kind::Done, "cancelled the fine tune"},
       "ok: cancelled the fine tune\n",
       "cancelled the fine tune"},
      {{Kind::Nothing, "nothing to cancel"}, "none: nothing to cancel\n", "nothing to cancel"},
      {{Kind::Refused, "bad\nname\r"}, "error: bad name \n", "bad name "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatControlReply(c.answer), c.line);
    EXPECT_EQ(ControlReplyText(c.line), c.text);
  }
}

TEST(ControlDirectoryTest, RuntimeDirectoryOrAPrivateOneUnderTmp) {
  EXPECT_EQ(ControlDirectory("/run/user/1000", 1000), "/run/user/1000/quorix");
  EXPECT_EQ(ControlDirectory(nullptr, 1000), "/tmp/quorix-1000");
  EXPECT_EQ(ControlDirectory("", 7), "/tmp/quorix-7");
  EXPECT_EQ(ControlDirectory("relative/dir", 7), "/tmp/quorix-7");
}

TEST(ControlDirectoryTest, OnlyADirectoryOfTheUserThatNobodyElseMayEnterIsUsed) {
  ScratchDirectory scratch;
  const std::string fresh = scratch.File("fresh");
  EXPECT_EQ(PreparePrivateDirectory(fresh, geteuid()), "");
  EXPECT_EQ(ModeOf(fresh), 0700u);

  const std::string open = scratch.File("open");
  ASSERT_EQ(mkdir(open.c_str(), 0755), 0);
  ASSERT_EQ(chmod(open.c_str(), 0755), 0);
  EXPECT_EQ(PreparePrivateDirectory(open, geteuid()), "");
  EXPECT_EQ(ModeOf(open), 0700u);

  EXPECT_NE(PreparePrivateDirectory(fresh, geteuid() + 1), "");  // another user's
  const std::string link = scratch.File("link");
  std::filesystem::create_directory_symlink(fresh, link);
  EXPECT_NE(PreparePrivateDirectory(link, geteuid()), "");
  EXPECT_NE(PreparePrivateDirectory(scratch.Write("file", "x"), geteuid()), "");
}

class ControlSocketTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureApplication(); }
  std::string Directory() const { return m_scratch.File("runtime"); }

 private:
  ScratchDirectory m_scratch;
};

TEST_F(ControlSocketTest, CommandsReachTheRunningWindow) {
  FakeLink link;
  Session s(link, true);
  ControlServer server;
  ASSERT_EQ(ServeControlRequests(server, s.window, Directory()), "");
  EXPECT_EQ(ModeOf(Directory()), 0700u);
  struct stat socketInfo {};
  ASSERT_EQ(lstat(server.SocketPath().c_str(), &socketInfo), 0);
  EXPECT_TRUE(S_ISSOCK(socketInfo.st_mode));
  EXPECT_EQ(socketInfo.st_mode & 0777, 0600u);  // only its user may use it

  std::string reply;
  // The request is sent from another thread, as quorix-ctl would, while the GUI thread runs.
  std::atomic<bool> answered{false};
  ControlResult result = ControlResult::Failed;
  std::thread client([&] {
    result = SendControlRequest(Directory(), "calibrate", reply);
    answered = true;
  });
  ASSERT_TRUE(WaitUntil([&] { return answered.load() && s.Visible(IDC_SET_SYSTEM); }));
  client.join();
  EXPECT_EQ(result, ControlResult::Done);
  EXPECT_EQ(reply, CONTROL_REPLY_OK);

  client = std::thread([&] { result = SendControlRequest(Directory(), "close", reply); });
  ASSERT_TRUE(WaitUntil([&] { return s.closed; }));
  client.join();
  EXPECT_EQ(result, ControlResult::Done);
}

// A command that needs the panel while it is closed is refused with the reason, and does not run;
// cancel reaches the dialog and leaves the running procedure.
TEST_F(ControlSocketTest, CommandsThatNeedTheClosedPanelAreRefusedWithTheReason) {
  FakeLink link;
  SessionOptions options;
  options.service = true;
  Session s(link, options);
  ControlServer server;
  ASSERT_EQ(ServeControlRequests(server, s.window, Directory()), "");
  auto ask = [&](const char* request, std::string& reply) {
    std::atomic<bool> answered{false};
    ControlResult result = ControlResult::Failed;
    std::thread client([&] {
      result = SendControlRequest(Directory(), request, reply);
      answered = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return answered.load(); }));
    client.join();
    return result;
  };
  std::string reply;
  EXPECT_EQ(ask("fine-tune", reply), ControlResult::Done);
  ASSERT_TRUE(WaitUntil([&] { return s.window.IsFullScreenMode(); }));
  EXPECT_EQ(ask("cancel", reply), ControlResult::Done);
  ASSERT_TRUE(WaitUntil(
      [&] { return !s.window.IsFullScreenMode() && !s.worker.Snapshot().procedureRunning; }));

  EXPECT_EQ(ask("close-usb", reply), ControlResult::Done);
  ASSERT_TRUE(
      WaitUntil([&] { return !link.IsOpen() && s.window.ControlRefusal(IDC_FINE_TUNE) != ""; }));
  EXPECT_EQ(ask("fine-tune", reply), ControlResult::Refused);
  EXPECT_EQ(reply, "error: the panel is closed (quorix-ctl open-usb opens it)\n");
  EXPECT_FALSE(s.window.IsFullScreenMode());
  EXPECT_EQ(ask("open-usb", reply), ControlResult::Done);
  ASSERT_TRUE(WaitUntil([&] { return s.window.ControlRefusal(IDC_FINE_TUNE).empty(); }));
}

// quorix-ctl cancel hears what it ended once it has ended, or that nothing ran. A fine tune asked
// for right before (its display not up yet) is the procedure it ends.
TEST_F(ControlSocketTest, CancelTellsWhatItEndedOrThatNothingRan) {
  FakeLink link;
  Session s(link, true);
  ControlServer server;
  ASSERT_EQ(ServeControlRequests(server, s.window, Directory()), "");
  const char* const requests[] = {"fine-tune", "cancel", "cancel"};
  std::array<ControlResult, 3> results{};
  std::array<std::string, 3> replies;
  std::atomic<bool> answered{false};
  // Sent back to back from another thread, as two quorix-ctl calls would, while the GUI runs.
  std::thread client([&] {
    for (std::size_t k = 0; k < results.size(); ++k) {
      results[k] = SendControlRequest(Directory(), requests[k], replies[k]);
    }
    answered = true;
  });
  ASSERT_TRUE(WaitUntil([&] { return answered.load(); }));
  client.join();
  EXPECT_EQ(results[0], ControlResult::Done);
  EXPECT_EQ(results[1], ControlResult::Done);
  EXPECT_EQ(replies[1], "ok: cancelled the twelve-point fine tune\n");
  EXPECT_EQ(results[2], ControlResult::NothingDone);
  EXPECT_EQ(replies[2], "none: nothing to cancel: no procedure runs\n");
  EXPECT_EQ(ControlReplyText(replies[2]), "nothing to cancel: no procedure runs");
  EXPECT_FALSE(s.worker.Snapshot().procedureRunning);
  ASSERT_TRUE(WaitUntil([&] { return !s.window.IsFullScreenMode(); }));
}

TEST_F(ControlSocketTest, UnknownCommandsAndOtherUsersAreRefused) {
  std::atomic<int> handled{0};
  ControlServer server;
  ASSERT_EQ(server.Start(Directory(),
                         [&](int) {
                           ++handled;
                           return std::string();
                         }),
            "");
  std::string reply;
  EXPECT_EQ(SendControlRequest(Directory(), "recalibrate", reply), ControlResult::Refused);
  EXPECT_EQ(reply, CONTROL_REPLY_UNKNOWN);
  EXPECT_EQ(SendControlRequest(Directory(), "1007", reply), ControlResult::Done);
  EXPECT_EQ(handled.load(), 1);

  // A program that serves only another user answers this one with a refusal.
  ControlServer othersServer;
  ASSERT_EQ(othersServer.Start(
                Directory(),
                [&](int) {
                  ++handled;
                  return std::string();
                },
                geteuid() + 1),
            "");
  EXPECT_EQ(SendControlRequest(Directory(), "calibrate", reply), ControlResult::Refused);
  EXPECT_EQ(reply, CONTROL_REPLY_REFUSED);
  EXPECT_EQ(handled.load(), 1);
}

TEST_F(ControlSocketTest, NoProgramOrAnUnsafeDirectoryIsReported) {
  std::string reply;
  EXPECT_EQ(SendControlRequest(Directory(), "calibrate", reply), ControlResult::NoInstance);
  {
    ControlServer server;
    ASSERT_EQ(server.Start(Directory(), [](int) { return std::string(); }), "");
  }
  // The program has ended: its socket is gone, the directory stays.
  EXPECT_EQ(SendControlRequest(Directory(), "calibrate", reply), ControlResult::NoInstance);
  ASSERT_EQ(chmod(Directory().c_str(), 0755), 0);
  EXPECT_EQ(SendControlRequest(Directory(), "calibrate", reply), ControlResult::Unsafe);
}

// A second start while the program runs finds the user's lock held and hands its options over
// the socket: the window that QUIT hid comes back.
TEST_F(ControlSocketTest, ASecondStartBringsBackTheWindowThatQuitHid) {
  FakeLink link;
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

// A copy that has only just started does not serve yet: a second start waits for it a moment,
// then gives up (and says so).
TEST_F(ControlSocketTest, ASecondStartWaitsForACopyThatHasNotBegunServing) {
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
                           return std::string();
                         }),
            "");
  start.join();
  EXPECT_TRUE(handed);
  EXPECT_EQ(shown.load(), 1);
}

}  // namespace
}  // namespace quorix

// quorix-ctl map and the check under KDE Plasma, through the real busctl on a session bus of the
// test's own (dbus-daemon), against a stand-in for KWin's input devices (fake_kwin.cpp) that
// exports them as KWin does. What KWin ends up holding is read on its side: each change it
// prints.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/stack/kwin_input.h"
#include "platform/stack/stack_scan.h"
#include "support/under_ci.h"

extern char** environ;

namespace quorix {
namespace {

using test::UnderCi;

// A session bus for the test, its address in DBUS_SESSION_BUS_ADDRESS while it lives.
class SessionBus {
 public:
  SessionBus() {
    const ProgramRun run =
        RunProgram({"dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"});
    const std::size_t end = run.out.find('\n');
    if (run.status != 0 || end == std::string::npos) {
      m_why = "dbus-daemon did not start: " + run.err;
      return;
    }
    m_pid = std::stoi(run.out.substr(end + 1));
    setenv("DBUS_SESSION_BUS_ADDRESS", run.out.substr(0, end).c_str(), 1);
  }
  ~SessionBus() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
    }
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  bool Started() const { return m_pid > 0; }
  const std::string& Why() const { return m_why; }

 private:
  pid_t m_pid = -1;
  std::string m_why;
};

// The stand-in KWin, with the lines it prints.
class FakeKwin {
 public:
  explicit FakeKwin(const std::vector<std::string>& devices) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
      return;
    }
    std::vector<std::string> args = {QUORIX_FAKE_KWIN};
    args.insert(args.end(), devices.begin(), devices.end());
    std::vector<char*> argv;
    for (std::string& a : args) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      m_pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    m_out = out[0];
  }
  ~FakeKwin() { Stop(); }
  void Stop() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
      m_pid = -1;
    }
    if (m_out >= 0) {
      close(m_out);
      m_out = -1;
    }
  }
  // The next line it printed; empty after 10 s without one.
  std::string NextLine() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_buffer.find('\n') == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd p{m_out, POLLIN, 0};
      char chunk[256];
      ssize_t got = 0;
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0 ||
          (got = read(m_out, chunk, sizeof chunk)) <= 0) {
        return "";
      }
      m_buffer.append(chunk, static_cast<std::size_t>(got));
    }
    const std::size_t end = m_buffer.find('\n');
    std::string line = m_buffer.substr(0, end);
    m_buffer.erase(0, end + 1);
    return line;
  }

 private:
  pid_t m_pid = -1;
  int m_out = -1;
  std::string m_buffer;
};

Desktop SideBySide() {
  Desktop desktop;
  for (const char* name : {"LEFT-1", "RIGHT-1"}) {
    DesktopScreen screen;
    screen.connector = name;
    desktop.screens.push_back(screen);
  }
  return desktop;
}

// Each test on a session bus of its own.
class KdeMapping : public testing::Test {
 protected:
  void SetUp() override {
    if (!m_bus.Started()) {
      if (UnderCi()) {
        FAIL() << m_bus.Why() << " (scripts/setup.sh installs dbus-daemon)";
      }
      GTEST_SKIP() << m_bus.Why();
    }
  }

 private:
  SessionBus m_bus;
};

TEST_F(KdeMapping, KWinTakesThePanelsScreenAndGivesBackWhatItHeld) {
  // The touch device maps nowhere yet; the pen was set to the other screen by hand. event9 is
  // a node KWin does not show.
  FakeKwin kwin({"event7:Optical Touch Panel:", "event8:Optical Touch Panel Pen:LEFT-1"});
  ASSERT_EQ(kwin.NextLine(), "ready");
  const MapPanel panel{0x04f3,
                       0x3039,
                       {{"/dev/input/event7", "Optical Touch Panel", "", ""},
                        {"/dev/input/event8", "Optical Touch Panel Pen", "", ""},
                        {"/dev/input/event9", "Optical Touch Panel Keys", "", ""}}};
  const auto check = [&](std::size_t findings, const std::string& right) {
    StackScan scan;
    scan.devices = panel.devices;
    scan.desktop.panelScreen = "RIGHT-1";
    ScanKde(RunProgram, SideBySide(), scan);
    EXPECT_EQ(scan.findings.size(), findings);
    for (const std::string& line : scan.right) {
      EXPECT_NE(line.find(right), std::string::npos) << line;
    }
    return scan;
  };
  const StackScan before = check(1, "no screen set; KWin picks one of the 2 screens");
  ASSERT_EQ(before.findings.size(), 1u);
  EXPECT_NE(before.findings[0].what.find("event8 (Optical Touch Panel Pen): mapped to LEFT-1, "
                                         "not the panel's screen RIGHT-1"),
            std::string::npos);

  DesktopScreen right;
  right.connector = "RIGHT-1";
  TouchMapState state;
  const MapStep mapped = ApplyKdeMapping(RunProgram, panel, right, state);
  EXPECT_TRUE(mapped.set);
  EXPECT_EQ(mapped.error, "");
  EXPECT_EQ(kwin.NextLine(), "outputName event7 RIGHT-1");
  EXPECT_EQ(kwin.NextLine(), "outputName event8 RIGHT-1");
  EXPECT_EQ(state.kdeOutputs,
            (std::map<std::string, std::string>{{"Optical Touch Panel", ""},
                                                {"Optical Touch Panel Pen", "LEFT-1"}}));
  check(0, "mapped to RIGHT-1, the panel's screen");

  // Mapped again: what was there before the first map stays kept.
  ASSERT_TRUE(ApplyKdeMapping(RunProgram, panel, right, state).set);
  EXPECT_EQ(state.kdeOutputs.at("Optical Touch Panel Pen"), "LEFT-1");

  const MapStep undone = UndoKdeMapping(RunProgram, panel, state);
  EXPECT_TRUE(undone.set);
  EXPECT_EQ(kwin.NextLine(), "outputName event7 RIGHT-1");  // the second map's
  EXPECT_EQ(kwin.NextLine(), "outputName event8 RIGHT-1");
  EXPECT_EQ(kwin.NextLine(), "outputName event7 ");
  EXPECT_EQ(kwin.NextLine(), "outputName event8 LEFT-1");
  EXPECT_TRUE(state.kdeOutputs.empty());
  check(1, "no screen set");

  // KWin gone: nothing set, the way to set it by hand, and nothing judged by the check.
  kwin.Stop();
  TouchMapState untouched;
  const MapStep refused = ApplyKdeMapping(RunProgram, panel, right, untouched);
  EXPECT_FALSE(refused.set);
  EXPECT_NE(refused.error.find("KWin did not answer on the session bus"), std::string::npos)
      << refused.error;
  EXPECT_NE(refused.lines.at(0).find("System Settings > Touchscreen"), std::string::npos);
  EXPECT_TRUE(untouched.kdeOutputs.empty());
  const StackScan silent = check(0, "");
  EXPECT_TRUE(silent.right.empty());
  EXPECT_NE(silent.looked.back().find("KWin's input devices not read"), std::string::npos);
}

TEST_F(KdeMapping, AKWinThatTakesNoChangeLeavesNothingToPutBack) {
  FakeKwin kwin({"event7:Optical Touch Panel:LEFT-1:fixed"});
  ASSERT_EQ(kwin.NextLine(), "ready");
  const MapPanel panel{0x04f3, 0x3039, {{"/dev/input/event7", "Optical Touch Panel", "", ""}}};
  DesktopScreen right;
  right.connector = "RIGHT-1";
  TouchMapState state;
  const MapStep step = ApplyKdeMapping(RunProgram, panel, right, state);
  EXPECT_FALSE(step.set);
  EXPECT_NE(step.error.find("KDE: busctl failed"), std::string::npos) << step.error;
  EXPECT_NE(step.lines.at(0).find("System Settings > Touchscreen"), std::string::npos);
  EXPECT_TRUE(state.kdeOutputs.empty());
}

}  // namespace
}  // namespace quorix

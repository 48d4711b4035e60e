// The System check of --service: the button runs the stack check on a thread of its own while the
// window goes on, and the line under it says what was found in the window's language; with
// findings a box gives each one, where it is set and how to undo it. The scan is the tests' own:
// nothing here looks at this machine.
#include "platform/qt/system_check/system_check.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <future>
#include <thread>

#include "dialog_session.h"
#include "support/fake_link.h"

namespace quorix {
namespace {

using test_support::EnsureApplication;
using test_support::FakeLink;
using test_support::Session;
using test_support::SessionOptions;
using test_support::WaitUntil;

StackScan PanelWith(std::vector<StackFinding> findings) {
  StackScan scan;
  scan.panelFound = true;
  scan.panelPath = "/dev/hidraw1";
  scan.devices = {{"/dev/input/event3", "Optical touch panel", "1.02 0 -0.01 0 0.98 0.01", ""}};
  scan.findings = std::move(findings);
  return scan;
}

const StackFinding kPlanted = {
    "LIBINPUT_CALIBRATION_MATRIX=\"1.02 0 -0.01 0 0.98 0.01\" on /dev/input/event3",
    "udev rule /etc/udev/rules.d/99-touch-matrix.rules",
    "remove the assignment from /etc/udev/rules.d/99-touch-matrix.rules"};

TEST(SystemCheck, RunsOffTheGuiThreadAndSaysWhatItFoundInTheWindowsLanguage) {
  EnsureApplication();
  const struct {
    Language language;
    const char* button;
    const char* nothing;  // begins the line when nothing is found
    const char* noPanel;
    const char* setIn;
    const char* undo;
  } cases[] = {
      {Language::English, "System check", "Nothing found", "No panel attached",
       "Set in:", "To undo:"},
      {Language::SimplifiedChinese, "系统检查", "未发现任何设置", "未连接触控屏", "设置位置：",
       "撤销方法："},
      {Language::TraditionalChinese, "系統檢查", "未發現任何設定", "未連接觸控面板", "設定位置：",
       "復原方法："},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(LanguageColumn(c.language));
    FakeLink link;
    SessionOptions options;
    options.language = c.language;
    options.service = true;
    Session s(link, options);
    auto* button = static_cast<QPushButton*>(s.window.Control(SYSTEM_CHECK_ID));
    auto* line = static_cast<QLabel*>(s.window.Control(SYSTEM_CHECK_LINE_ID));
    SystemCheck& check = s.window.SystemChecker();
    ASSERT_TRUE(s.Visible(SYSTEM_CHECK_ID));
    EXPECT_TRUE(s.Visible(SYSTEM_CHECK_LINE_ID));
    EXPECT_EQ(button->text(), QString::fromUtf8(c.button));

    // Nothing found. The scan waits for the test: meanwhile the window answers, the button is
    // off and a second click starts nothing.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread::id scannedOn;
    int scans = 0;
    check.SetScan([&, released] {
      ++scans;
      scannedOn = std::this_thread::get_id();
      released.wait();
      return PanelWith({});
    });
    button->click();
    EXPECT_FALSE(button->isEnabled());
    button->click();
    const QString waiting = line->text();
    s.Run(IDC_TOUCH_OUTPUT);  // the dialog goes on meanwhile
    release.set_value();
    ASSERT_TRUE(WaitUntil([&] { return !check.Running(); }));
    EXPECT_EQ(scans, 1);
    EXPECT_NE(scannedOn, std::this_thread::get_id());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_NE(line->text(), waiting);
    EXPECT_TRUE(line->text().startsWith(QString::fromUtf8(c.nothing)))
        << line->text().toStdString();
    EXPECT_EQ(check.Details(), nullptr);

    // No panel.
    check.SetScan([] { return StackScan{}; });
    button->click();
    ASSERT_TRUE(WaitUntil([&] { return !check.Running(); }));
    EXPECT_TRUE(line->text().startsWith(QString::fromUtf8(c.noPanel)))
        << line->text().toStdString();

    // A planted calibration matrix: the line counts it and links to the box, which opens.
    check.SetScan([] { return PanelWith({kPlanted, kPlanted}); });
    button->click();
    ASSERT_TRUE(WaitUntil([&] { return check.Details() != nullptr; }));
    EXPECT_TRUE(line->text().contains(QStringLiteral(" 2 "))) << line->text().toStdString();
    EXPECT_TRUE(line->text().contains(QStringLiteral("<a href=\"details\">")));
    const QString details = check.Details()->text();
    for (const std::string& part : {kPlanted.what, std::string(c.setIn) + " " + kPlanted.where,
                                    std::string(c.undo) + " " + kPlanted.undo}) {
      EXPECT_EQ(details.count(QString::fromStdString(part)), 2) << part;
    }
    // Closed, it opens again from the line's link.
    check.Details()->close();
    ASSERT_TRUE(WaitUntil([&] { return check.Details() == nullptr; }));
    emit line->linkActivated(QStringLiteral("details"));
    EXPECT_NE(check.Details(), nullptr);
  }
}

// Touches spread over two screens: the box offers to put them on the panel's screen; the map
// runs off the GUI thread, then the check runs again by itself and the line says both.
TEST(SystemCheck, PutsTheTouchOnThePanelsScreenAndChecksAgain) {
  EnsureApplication();
  FakeLink link;
  SessionOptions options;
  options.service = true;
  Session s(link, options);
  auto* button = static_cast<QPushButton*>(s.window.Control(SYSTEM_CHECK_ID));
  auto* line = static_cast<QLabel*>(s.window.Control(SYSTEM_CHECK_LINE_ID));
  SystemCheck& check = s.window.SystemChecker();
  StackFinding spread{"X input device 12 (...): its touches are spread over the whole desktop",
                      "the X session", "quorix-ctl map --screen RIGHT-1", true};
  bool mapped = false;
  int scans = 0;
  std::string mappedTo;
  std::thread::id mappedOn;
  check.SetMap([&](const std::string& screen) {
    mappedTo = screen;
    mappedOn = std::this_thread::get_id();
    mapped = true;
    MapOutcome outcome;
    outcome.status = MAP_DONE;
    return outcome;
  });

  // A finding the map does not put right offers no button.
  check.SetScan([&] { return PanelWith({kPlanted}); });
  button->click();
  ASSERT_TRUE(WaitUntil([&] { return check.Details() != nullptr; }));
  EXPECT_EQ(check.MapButton(), nullptr);
  check.Details()->close();
  ASSERT_TRUE(WaitUntil([&] { return check.Details() == nullptr; }));

  check.SetScan([&] {
    ++scans;
    StackScan scan = PanelWith(mapped ? std::vector<StackFinding>{} : std::vector{spread});
    scan.desktop.panelScreen = "RIGHT-1";
    return scan;
  });
  button->click();
  ASSERT_TRUE(WaitUntil([&] { return check.MapButton() != nullptr; }));
  EXPECT_EQ(check.MapButton()->text(), QStringLiteral("Put the touch on this screen"));
  check.MapButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return scans == 2 && !check.Running(); }));
  EXPECT_EQ(mappedTo, "RIGHT-1");
  EXPECT_NE(mappedOn, std::this_thread::get_id());
  EXPECT_TRUE(line->text().startsWith(QStringLiteral("The touch was put on the screen RIGHT-1.")))
      << line->text().toStdString();
  EXPECT_TRUE(line->text().contains(QStringLiteral("Nothing found"))) << line->text().toStdString();
  EXPECT_EQ(check.Details(), nullptr) << "nothing left to show";
}

}  // namespace
}  // namespace quorix

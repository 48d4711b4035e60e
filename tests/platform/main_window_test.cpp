// The window and the dialog host with the real dialog worker: start-up, the way into the
// nine-point run, the boxes the worker waits for, closing, the titles, the window's place after
// full-screen runs, the status line, --service and the layout of the controls.
#include "platform/qt/window/main_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <set>
#include <vector>

#include "app/dialog/control_ids.h"
#include "dialog_session.h"
#include "platform/control/control_socket.h"
#include "platform/qt/sensor_view/sensor_view_window.h"
#include "platform/qt/shell/app_setup.h"
#include "platform/qt/shell/control_bridge.h"
#include "platform/qt/window/dialog_controls.h"
#include "platform/qt/window/shortcut_guidance.h"
#include "platform/qt/window/status_texts.h"
#include "platform/qt/window/window_texts.h"
#include "sim/virtual_link.h"
#include "support/fake_link.h"
#include "support/scratch_directory.h"

// Fontconfig keeps a cache for the life of the process that LeakSanitizer reports at exit when
// the tests run under AddressSanitizer; it is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

namespace quorix {
namespace {

using test_support::BoxAnswerer;
using test_support::EnsureApplication;
using test_support::FakeLink;
using test_support::SendMouse;
using test_support::Session;
using test_support::SessionOptions;
using test_support::WaitUntil;

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureApplication(); }
};

TEST_F(MainWindowTest, StartsAsACentredWindowWithOnlyTheCalibrateButton) {
  FakeLink link;
  Session s(link, true);
  EXPECT_EQ(s.window.windowTitle(), "Norvane - Calibration Software V2.07");
  EXPECT_EQ(s.window.size(), QSize(400, 300));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(s.window.pos(), QPoint(screen.width() / 2 - 200, screen.height() / 2 - 150));
  EXPECT_FALSE(s.window.IsFullScreenMode());

  std::set<int> visible;
  for (int id = 0; id < 1100; ++id) {
    if (QWidget* control = s.window.Control(id); control != nullptr && !control->isHidden()) {
      visible.insert(id);
    }
  }
  EXPECT_EQ(visible, std::set<int>{IDC_CALIBRATE});
  EXPECT_EQ(s.window.Control(IDC_CALIBRATE)->geometry(), QRect(150, 110, 100, 40));
  EXPECT_EQ(s.Caption(IDC_CALIBRATE), "Calibrate");
  for (int id : {IDC_FINE_TUNE, IDC_NINE_POINT_STEP, IDC_DISPLAY_PARA, IDC_AUTO_SET_PARA}) {
    EXPECT_FALSE(s.window.Control(id)->isEnabled()) << id;
  }
  EXPECT_EQ(s.Caption(IDC_NINE_POINT_STEP), "Calibrate-1/9");
  ASSERT_EQ(s.window.MenuEntries().size(), 1u);
  EXPECT_EQ(s.window.MenuEntries()[0].first, 0x0010);
  EXPECT_EQ(s.window.MenuEntries()[0].second, "&About Quorix...");
  EXPECT_TRUE(link.IsOpen());
}

TEST_F(MainWindowTest, SetSystemSendsTheChosenModeAndShowsTheTargetsFullScreen) {
  FakeLink link;
  Session s(link, true);
  s.Run(IDC_CALIBRATE);
  for (int id : {IDC_OS_GROUP, IDC_OS_TEXT, IDC_SET_SYSTEM, IDC_OS_XP, IDC_OS_WIN7}) {
    EXPECT_TRUE(s.Visible(id)) << id;
  }
  EXPECT_FALSE(s.Visible(IDC_CALIBRATE));
  EXPECT_EQ(s.window.OsChoice(), 1);  // "Win7+Android" is chosen from the start

  static_cast<QRadioButton*>(s.window.Control(IDC_OS_XP))->click();
  EXPECT_EQ(s.window.OsChoice(), 0);
  static_cast<QPushButton*>(s.window.Control(IDC_SET_SYSTEM))->click();
  ASSERT_TRUE(WaitUntil([&] {
    const PaintState p = s.worker.Snapshot();
    return p.ninePointCollecting == 1 && p.pointIndex == 0 && s.window.IsFullScreenMode() &&
           s.window.isVisible();
  }));
  EXPECT_EQ(s.window.geometry(), QGuiApplication::primaryScreen()->geometry());
  for (int id :
       {IDC_OS_GROUP, IDC_OS_TEXT, IDC_SET_SYSTEM, IDC_OS_XP, IDC_OS_WIN7, IDC_CALIBRATE}) {
    EXPECT_FALSE(s.Visible(id)) << id;
  }
  bool modeSent = false;
  for (const auto& report : link.Sent()) {
    if (report.size() > 6 && report[1] == 0xF0 && report[2] == 0x05) {
      modeSent = true;
      EXPECT_EQ(report[6], 0);  // WinXP
    }
  }
  EXPECT_TRUE(modeSent);

  // Quit returns to the normal window and hides it; the program keeps running.
  s.Run(IDC_QUIT);
  EXPECT_TRUE(WaitUntil([&] { return !s.window.IsFullScreenMode() && !s.window.isVisible(); }));
  EXPECT_EQ(s.window.size(), QSize(400, 300));
  EXPECT_FALSE(s.closed);
}

TEST_F(MainWindowTest, BoxesRunOnTheGuiThreadWhileTheWorkerWaits) {
  FakeLink noPanel;
  noPanel.attached = false;
  Session s(noPanel, false);
  BoxAnswerer answerer;

  answerer.Answer(QMessageBox::No);
  s.Run(IDC_CALIBRATE);
  EXPECT_TRUE(s.Visible(IDC_CALIBRATE));  // No changes nothing
  EXPECT_FALSE(s.Visible(IDC_SET_SYSTEM));

  answerer.Answer(QMessageBox::Yes);
  s.Run(IDC_CALIBRATE);
  EXPECT_FALSE(s.Visible(IDC_CALIBRATE));
  EXPECT_TRUE(s.Visible(IDC_SET_SYSTEM));

  // No panel: the window says so and the dialog is not asked (no "Set Fail!" box).
  const std::uint64_t handled = s.worker.EventsHandled();
  s.window.RunCommand(IDC_SET_SYSTEM);
  QCoreApplication::processEvents();
  EXPECT_EQ(s.worker.EventsHandled(), handled);
  EXPECT_EQ(s.window.StatusLine()->text(), PanelNeededText(Language::English));
  EXPECT_TRUE(s.Visible(IDC_SET_SYSTEM));
  EXPECT_FALSE(s.window.IsFullScreenMode());

  for (int i = 0; i < 2; ++i) {
    const std::uint64_t before = s.worker.EventsHandled();
    s.window.TriggerMenuEntry(0x0010);
    ASSERT_TRUE(WaitUntil([&] { return s.worker.EventsHandled() > before; }));
  }

  const std::vector<BoxAnswerer::Seen> expected = {
      {"Optical TP 9pt calibrate", "Do you want to calibrate?"},
      {"Optical TP 9pt calibrate", "Do you want to calibrate?"},
      {"About Quorix", "Calibration Software Ver2.07|Calibration utility for optical touch panels"},
      {"About Quorix", "Calibration Software Ver2.07|Calibration utility for optical touch panels"},
  };
  ASSERT_EQ(answerer.Boxes().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(answerer.Boxes()[i].title, expected[i].title) << i;
    EXPECT_EQ(answerer.Boxes()[i].text, expected[i].text) << i;
  }
}

TEST_F(MainWindowTest, NinePointRunWithTheMouseOnTheVirtualPanel) {
  auto panel = std::make_unique<sim::VirtualPanelLink>();
  Session s(*panel, true, panel.get());
  panel->StartReading(
      [&s](const std::uint8_t* data, std::size_t length) { s.worker.PostReport(data, length); });
  s.Run(IDC_CALIBRATE);
  s.Run(IDC_SET_SYSTEM);
  ASSERT_TRUE(WaitUntil([&] {
    const PaintState p = s.worker.Snapshot();
    return p.ninePointCollecting == 1 && p.pointIndex == 0 && s.window.IsFullScreenMode();
  }));
  const CalibrationTargets targets = s.worker.Snapshot().calibrationTargets;
  for (int k = 0; k < 9; ++k) {
    const Point t = targets[static_cast<std::size_t>(k)];
    const QPoint at(t.x, t.y);
    SendMouse(s.window, QEvent::MouseButtonPress, at);
    SendMouse(s.window, QEvent::MouseMove, at);
    // Held for the frames that record a target, then lifted: the next target.
    ASSERT_TRUE(WaitUntil([&] {
      const PaintState p = s.worker.Snapshot();
      return p.pointTaken == 1 || p.ninePointCollecting == 0;
    })) << "target "
        << k;
    SendMouse(s.window, QEvent::MouseButtonRelease, at);
    if (k < 8) {
      ASSERT_TRUE(WaitUntil([&] {
        const PaintState p = s.worker.Snapshot();
        return p.pointIndex == k + 1 && p.pointTaken == 0;
      })) << "target "
          << k;
    }
  }
  // The run ends in the normal window with the Calibrate button.
  ASSERT_TRUE(WaitUntil([&] {
    return s.worker.Snapshot().ninePointCollecting == 0 && !s.window.IsFullScreenMode() &&
           s.Visible(IDC_CALIBRATE);
  }));
  EXPECT_TRUE(s.window.isVisible());
  EXPECT_EQ(s.window.size(), QSize(400, 300));
  s.window.close();
  ASSERT_TRUE(WaitUntil([&] { return s.closed; }));
  panel.reset();  // the stream stops before the worker goes
}

TEST_F(MainWindowTest, ClosingRunsTheDialogsEndEvenWithABoxOpen) {
  FakeLink link;
  Session s(link, false);
  BoxAnswerer answerer;
  answerer.CloseWindowAtNextBox(&s.window);
  s.window.TriggerMenuEntry(0x0010);  // the About box opens; the window is closed meanwhile
  ASSERT_TRUE(WaitUntil([&] { return s.closed; }));
  EXPECT_FALSE(s.window.isVisible());
  EXPECT_FALSE(link.IsOpen());
  const auto writes = link.Sent();
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.back()[1], 0x01);  // the touch output is switched back on
  EXPECT_EQ(writes.back()[2], 0x01);
  // Commands after the end reach nobody.
  const std::uint64_t handled = s.worker.EventsHandled();
  s.window.RunCommand(IDC_CALIBRATE);
  s.worker.PostCommand(IDC_CALIBRATE);
  QCoreApplication::processEvents();
  EXPECT_EQ(s.worker.EventsHandled(), handled);
}

TEST_F(MainWindowTest, TitlesAreTheDialogsOwnInEachLanguage) {
  // No application display name: Qt would append " — Quorix" to every title.
  SetUpApplication();
  const QString name = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName(QStringLiteral("title-probe"));
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "title-probe");
  QCoreApplication::setApplicationName(name);

  const struct {
    Language language;
    const char* title;
  } cases[] = {
      {Language::English, "Norvane - Calibration Software V2.07"},
      {Language::SimplifiedChinese, "Norvane - 屏幕校正程序V2.07"},
      {Language::TraditionalChinese, "Norvane - 螢幕校準程式V2.07"},
  };
  for (const auto& c : cases) {
    FakeLink link;
    SessionOptions options;
    options.language = c.language;
    Session s(link, options);
    ASSERT_TRUE(WaitUntil([&] { return !s.window.windowTitle().isEmpty(); }));
    EXPECT_EQ(s.window.windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(s.window.windowHandle()->title(), QString::fromUtf8(c.title));
  }
}

TEST_F(MainWindowTest, NormalWindowReturnsToItsPlaceAfterEveryFullScreenRun) {
  FakeLink link;
  Session s(link, true);
  s.window.move(123, 77);
  ASSERT_TRUE(WaitUntil([&] { return s.window.pos() == QPoint(123, 77); }));
  const QRect client = s.window.geometry();
  const QRect frame = s.window.frameGeometry();
  for (int run = 0; run < 3; ++run) {
    s.window.ShowFullScreenMode();
    ASSERT_TRUE(WaitUntil([&] {
      return s.window.geometry() == QGuiApplication::primaryScreen()->geometry();
    })) << "run "
        << run;
    EXPECT_TRUE(s.window.StatusLine()->isHidden());
    s.window.ShowNormalMode();
    ASSERT_TRUE(WaitUntil([&] { return s.window.isVisible() && !s.window.isFullScreen(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(s.window.geometry(), client) << "run " << run;
    EXPECT_EQ(s.window.frameGeometry(), frame) << "run " << run;
    EXPECT_FALSE(s.window.StatusLine()->isHidden());
  }
}

TEST_F(MainWindowTest, StatusLineSaysWhatTheProgramIsConnectedTo) {
  struct Case {
    bool attached;
    bool openFails;
    Language language;
    const char* text;
  };
  const Case cases[] = {
      {true, false, Language::English, "Panel: hid-0"},
      {true, true, Language::SimplifiedChinese,
       "无法打开触控屏 hid-0：没有访问权限（请安装 udev 规则，或以 root 运行）。"},
      {false, false, Language::TraditionalChinese,
       "未連接觸控面板。請接上觸控面板，或以 --virtual-panel 啟動示範。"},
      {false, false, Language::English,
       "No panel connected. Plug in the panel, or start with --virtual-panel to try the demo."},
  };
  for (const Case& c : cases) {
    FakeLink link;
    link.attached = c.attached;
    link.openFails = c.openFails;
    SessionOptions options;
    options.language = c.language;
    Session s(link, options);
    EXPECT_TRUE(WaitUntil([&] {
      return s.window.StatusLine()->text() == QString::fromUtf8(c.text);
    })) << s.window.StatusLine()->text().toStdString();
  }
  // Closing the panel (close-usb) says so; opening it again names the node.
  FakeLink link;
  Session s(link, true);
  s.Run(IDC_CLOSE_USB);
  EXPECT_TRUE(s.window.StatusLine()->text().startsWith("No panel connected"));
  s.Run(IDC_OPEN_USB);
  EXPECT_EQ(s.window.StatusLine()->text(), "Panel: hid-0");

  auto panel = std::make_unique<sim::VirtualPanelLink>();
  Session virtualSession(*panel, true, panel.get());
  EXPECT_EQ(virtualSession.window.StatusLine()->text(),
            "Virtual panel: press and hold the mouse on a target to touch it.");
}

TEST_F(MainWindowTest, StatusTextsFitTheStatusLineInEveryLanguage) {
  FakeLink link;
  Session s(link, true);
  QLabel* line = s.window.StatusLine();
  for (Language language :
       {Language::English, Language::SimplifiedChinese, Language::TraditionalChinese}) {
    SCOPED_TRACE(LanguageColumn(language));
    for (LinkState state : {LinkState::NoPanel, LinkState::Open, LinkState::OpenFailed,
                            LinkState::Virtual, LinkState::Closed}) {
      line->setText(ConnectionStatusText(state, QStringLiteral("/dev/hidraw12"), language));
      EXPECT_LE(line->heightForWidth(line->width()), line->height())
          << LanguageColumn(language) << ": " << line->text().toStdString();
    }
    for (const QString& text :
         {PanelNeededText(language), WindowTextFor(WindowText::CalibrateOpenedPanel, language)}) {
      line->setText(text);
      EXPECT_LE(line->heightForWidth(line->width()), line->height())
          << LanguageColumn(language) << ": " << line->text().toStdString();
    }
    PaintState run;
    run.shortcutCollecting = true;
    run.shortcutCorner = 6;  // area 2's lower-right corner, the longest name in English
    for (ShortcutOutcome outcome :
         {ShortcutOutcome::None, ShortcutOutcome::Stored, ShortcutOutcome::Failed}) {
      run.shortcutOutcome = outcome;
      line->setText(ShortcutGuidance(run, language));
      EXPECT_LE(line->heightForWidth(line->width()), line->height())
          << LanguageColumn(language) << ": " << line->text().toStdString();
    }
    PaintState led;
    for (LedOutcome outcome : {LedOutcome::Stored, LedOutcome::Refused, LedOutcome::Failed}) {
      led.ledOutcome = outcome;
      line->setText(ProcedureStatusLine(led, language));
      EXPECT_FALSE(line->text().isEmpty());
      EXPECT_LE(line->heightForWidth(line->width()), line->height())
          << LanguageColumn(language) << ": " << line->text().toStdString();
    }
  }
}

// The visible controls and the status line, none overlapping another, and every button inside a
// group box clear of the box's title and frame lines.
void ExpectNoOverlap(const Session& s, const char* when) {
  std::vector<QWidget*> shown;
  std::vector<QGroupBox*> groups;
  for (int id = 0; id < 1100; ++id) {
    QWidget* control = s.window.Control(id);
    if (control == nullptr || control->isHidden()) {
      continue;
    }
    if (auto* group = qobject_cast<QGroupBox*>(control)) {
      groups.push_back(group);
    } else if (auto* label = qobject_cast<QLabel*>(control);
               label == nullptr || !label->text().isEmpty()) {
      shown.push_back(control);
    }
  }
  shown.push_back(s.window.StatusLine());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
          << when << ": " << shown[i]->metaObject()->className() << " at "
          << shown[i]->geometry().y() << " and " << shown[j]->metaObject()->className() << " at "
          << shown[j]->geometry().y();
    }
  }
  for (QGroupBox* group : groups) {
    const QRect inside = group->contentsRect().translated(group->pos());
    for (QWidget* control : shown) {
      if (group->geometry().intersects(control->geometry())) {
        EXPECT_TRUE(inside.contains(control->geometry()))
            << when << ": " << control->metaObject()->className() << " at "
            << control->geometry().y() << " in the frame of a group box whose inside starts at "
            << inside.y();
      }
    }
  }
}

TEST_F(MainWindowTest, NoControlOverlapsAnother) {
  for (Language language : {Language::English, Language::SimplifiedChinese}) {
    for (bool service : {false, true}) {
      FakeLink link;
      SessionOptions options;
      options.language = language;
      options.service = service;
      Session s(link, options);
      ExpectNoOverlap(s, "at start");
      s.Run(IDC_CALIBRATE);  // the system choice
      ASSERT_TRUE(s.Visible(IDC_OS_XP));
      ExpectNoOverlap(s, "with the system choice");
    }
  }
}

// Every full-screen procedure (the LED setup included: its arrows point to the screen's corners),
// started by its button, by its command id and by quorix-ctl, with the maintenance buttons and
// the system choice shown: nothing but the painted display and its guidance line is on the
// screen until the normal window returns, and then the controls are back.
TEST_F(MainWindowTest, NoVisibleControlIntersectsTheFullScreenDisplay) {
  enum class Way { Button, CommandId, Control };
  const struct {
    int id;
    const char* request;
  } procedures[] = {{IDC_SET_SYSTEM, "set-system"},
                    {IDC_NINE_POINT_STEP, "calibrate-step"},
                    {IDC_FINE_TUNE, "fine-tune"},
                    {IDC_AUTO_SET_PARA, "auto-set-para"}};
  for (const auto& procedure : procedures) {
    for (Way way : {Way::Button, Way::CommandId, Way::Control}) {
      SCOPED_TRACE(testing::Message() << procedure.request << " way " << static_cast<int>(way));
      FakeLink link;
      SessionOptions options;
      options.service = true;
      Session s(link, options);
      s.Run(IDC_CALIBRATE);  // the system choice shows as well
      ASSERT_TRUE(s.Visible(IDC_OS_GROUP));
      std::vector<int> shownBefore;
      for (int id = 0; id < 1100; ++id) {
        if (s.window.Control(id) != nullptr && s.Visible(id)) {
          shownBefore.push_back(id);
        }
      }
      test_support::ScratchDirectory directory;
      ControlServer server;
      switch (way) {
        case Way::Button:
          static_cast<QPushButton*>(s.window.Control(procedure.id))->click();
          break;
        case Way::CommandId:
          s.window.RunCommand(procedure.id);
          break;
        case Way::Control: {
          ASSERT_EQ(ServeControlRequests(server, s.window, directory.Path().string()), "");
          std::string reply;
          std::thread client([&] {
            EXPECT_EQ(SendControlRequest(directory.Path().string(), procedure.request, reply),
                      ControlResult::Done);
          });
          EXPECT_TRUE(WaitUntil([&] { return s.window.IsFullScreenMode(); }));
          client.join();
          break;
        }
      }
      ASSERT_TRUE(WaitUntil([&] { return s.window.IsFullScreenMode() && s.window.isVisible(); }));
      QCoreApplication::processEvents();
      const QRect display = s.window.rect();
      for (QWidget* child :
           s.window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) {
          EXPECT_FALSE(child->isVisible() && child->geometry().intersects(display))
              << child->metaObject()->className() << " at " << child->x() << ", " << child->y();
        }
      }
      EXPECT_TRUE(WaitUntil([&] { return !s.window.GuidanceShown().Text().isEmpty(); }));
      s.Run(IDC_QUIT);
      ASSERT_TRUE(WaitUntil([&] { return !s.window.IsFullScreenMode(); }));
      QCoreApplication::processEvents();
      EXPECT_FALSE(s.window.IsFullScreenMode());  // an LED setup left behind does not return
      EXPECT_FALSE(s.window.isVisible());
      for (int id : shownBefore) {
        const bool hiddenByTheRun =
            id == IDC_CALIBRATE ||
            (procedure.id == IDC_SET_SYSTEM &&
             ((id >= IDC_OS_XP && id <= IDC_OS_TEXT) || id == SYSTEM_HINT_ID));
        if (!hiddenByTheRun) {
          EXPECT_TRUE(s.Visible(id)) << id;
        }
      }
    }
  }
}

// The system choice says which mode gives what on Linux, in the dialog's language, as long as the
// choice shows; the whole hint fits its place.
TEST_F(MainWindowTest, SystemChoiceCarriesItsHint) {
  const struct {
    Language language;
    const char* part;
  } cases[] = {{Language::English, "multi-touch"},
               {Language::SimplifiedChinese, "多点触控"},
               {Language::TraditionalChinese, "多點觸控"}};
  for (const auto& c : cases) {
    FakeLink link;
    SessionOptions options;
    options.language = c.language;
    Session s(link, options);
    auto* hint = qobject_cast<QLabel*>(s.window.Control(SYSTEM_HINT_ID));
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(s.Visible(SYSTEM_HINT_ID));
    s.Run(IDC_CALIBRATE);
    ASSERT_TRUE(s.Visible(IDC_OS_GROUP));
    EXPECT_TRUE(s.Visible(SYSTEM_HINT_ID));
    EXPECT_TRUE(hint->text().contains(QString::fromUtf8(c.part))) << hint->text().toStdString();
    EXPECT_TRUE(hint->text().contains("Win7+Android") && hint->text().contains("WinXP"));
    EXPECT_LE(hint->heightForWidth(hint->width()), hint->height());
    s.Run(IDC_SET_SYSTEM);
    ASSERT_TRUE(WaitUntil([&] { return s.window.IsFullScreenMode(); }));
    s.Run(IDC_QUIT);
    ASSERT_TRUE(WaitUntil([&] { return !s.window.IsFullScreenMode(); }));
    EXPECT_FALSE(s.Visible(SYSTEM_HINT_ID));  // gone with the choice
  }
}

TEST_F(MainWindowTest, ServiceShowsTheMaintenanceButtonsWithTheirCaptions) {
  const struct {
    Language language;
    const char* autoSet;
    const char* fineTune;
    const char* shortcut4;
  } cases[] = {{Language::English, "Auto Set Para", "Fine Turn-1/12", "Shortcut-1/4"},
               {Language::SimplifiedChinese, "自动设定参数", "基准精校-1/12", "快捷键-1/4"},
               {Language::TraditionalChinese, "自動設定參數", "基準精校-1/12", "快速鍵-1/4"}};
  for (const auto& c : cases) {
    FakeLink link;
    SessionOptions options;
    options.language = c.language;
    options.service = true;
    Session s(link, options);
    for (int id : MaintenanceControlIds()) {
      EXPECT_TRUE(s.Visible(id)) << id;
      EXPECT_TRUE(s.window.Control(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(s.Visible(IDC_CALIBRATE));
    EXPECT_EQ(s.Caption(IDC_AUTO_SET_PARA), QString::fromUtf8(c.autoSet));
    EXPECT_EQ(s.Caption(IDC_FINE_TUNE), QString::fromUtf8(c.fineTune));
    EXPECT_EQ(s.Caption(IDC_SHORTCUT4), QString::fromUtf8(c.shortcut4));
    // The template places, "Shortcut-1/4" one row below "Clear Shortcut".
    EXPECT_EQ(s.window.Control(IDC_AUTO_SET_PARA)->pos(), QPoint(15, 30));
    EXPECT_EQ(s.window.Control(IDC_NINE_POINT_STEP)->pos(), QPoint(15, 128));
    EXPECT_GT(s.window.Control(IDC_SHORTCUT4)->y(),
              s.window.Control(IDC_CLEAR_SHORTCUT)->geometry().bottom());
  }
  // The buttons work: the touch output switch sends (0x01, 0x00) and changes its caption.
  FakeLink link;
  SessionOptions options;
  options.service = true;
  Session s(link, options);
  static_cast<QPushButton*>(s.window.Control(IDC_TOUCH_OUTPUT))->click();
  ASSERT_TRUE(WaitUntil([&] { return s.Caption(IDC_TOUCH_OUTPUT) == "TurnOn TP"; }));
  EXPECT_EQ(link.Sent().back()[1], 0x01);
  EXPECT_EQ(link.Sent().back()[2], 0x00);
}

TEST_F(MainWindowTest, DefaultStartKeepsTheMaintenanceButtonsHidden) {
  FakeLink link;
  Session s(link, true);
  for (int id : MaintenanceControlIds()) {
    EXPECT_FALSE(s.Visible(id)) << id;
  }
}

TEST_F(MainWindowTest, F1OpensTheAboutBoxAndNothingPolls) {
  FakeLink link;
  Session s(link, false);
  // The window repaints when the worker publishes a picture: it has no timer of its own.
  EXPECT_TRUE(s.window.findChildren<QTimer*>().empty());
  BoxAnswerer answerer;
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QCoreApplication::sendEvent(&s.window, &f1);
  ASSERT_TRUE(WaitUntil([&] { return !answerer.Boxes().empty(); }));
  EXPECT_EQ(answerer.Boxes()[0].title, "About Quorix");
}

TEST_F(MainWindowTest, CancelCommandClosesTheWindow) {
  FakeLink link;
  Session s(link, true);
  s.window.RunCommand(IDC_CANCEL);
  ASSERT_TRUE(WaitUntil([&] { return s.closed; }));
  EXPECT_FALSE(link.IsOpen());
}

void PressEsc(MainWindow& window) {
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &esc);
}

// Esc on a procedure's display cancels the procedure, whichever it is: the normal window comes
// back and the program goes on. In the normal window Esc asks before the program ends.
TEST_F(MainWindowTest, EscCancelsARunningProcedureAndEndsTheProgramOtherwise) {
  FakeLink link;
  SessionOptions options;
  options.service = true;
  Session s(link, options);
  for (int command : {IDC_NINE_POINT_STEP, IDC_FINE_TUNE, IDC_SHORTCUT8, IDC_AUTO_SET_PARA}) {
    SCOPED_TRACE(command);
    s.Run(command);
    ASSERT_TRUE(s.worker.Snapshot().procedureRunning);
    PressEsc(s.window);
    ASSERT_TRUE(WaitUntil(
        [&] { return !s.worker.Snapshot().procedureRunning && !s.window.IsFullScreenMode(); }));
    EXPECT_FALSE(s.closed);
    EXPECT_TRUE(s.window.isVisible());
    EXPECT_TRUE(s.Visible(IDC_CALIBRATE));
  }
  EXPECT_EQ(s.Caption(IDC_FINE_TUNE), "Fine Turn-1/12");  // the next start is a fresh run
  // Nothing runs any more: the sensor view opens.
  s.window.RunCommand(IDC_SENSOR_VIEW);
  ASSERT_TRUE(WaitUntil([&] { return s.window.SensorView() != nullptr; }));
  s.window.SensorView()->close();
  ASSERT_TRUE(WaitUntil([&] { return s.window.SensorView() == nullptr; }));
  PressEsc(s.window);
  ASSERT_NE(s.window.EndQuestion(), nullptr);
  s.window.EndQuestion()->button(QMessageBox::Yes)->click();
  ASSERT_TRUE(WaitUntil([&] { return s.closed; }));
}

// Esc, and Esc again a moment later (the cancel of a run, then one press too many): the
// second lands in the normal window, which asks before the program ends; No keeps it running.
TEST_F(MainWindowTest, EscRightAfterACancelDoesNotEndTheProgram) {
  auto panel = std::make_unique<sim::VirtualPanelLink>();
  Session s(*panel, true, panel.get());
  s.Run(IDC_CALIBRATE);
  s.Run(IDC_SET_SYSTEM);
  ASSERT_TRUE(WaitUntil([&] { return s.window.IsFullScreenMode(); }));
  PressEsc(s.window);
  ASSERT_TRUE(WaitUntil(
      [&] { return !s.worker.Snapshot().procedureRunning && !s.window.IsFullScreenMode(); }));
  PressEsc(s.window);
  PressEsc(s.window);  // a third press neither ends it nor stacks a second question
  QMessageBox* question = s.window.EndQuestion();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->text(), "End Quorix?");
  EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::No));
  EXPECT_EQ(question->escapeButton(), question->button(QMessageBox::No));
  question->button(QMessageBox::No)->click();
  ASSERT_TRUE(WaitUntil([&] { return s.window.EndQuestion() == nullptr; }));
  QCoreApplication::processEvents();
  EXPECT_FALSE(s.closed);
  EXPECT_FALSE(s.window.IsClosing());
  EXPECT_TRUE(s.window.isVisible());
}

// The virtual panel's status line follows close-usb and open-usb; while the panel is closed a
// command that needs it says so in the window, and quorix-ctl hears why it is refused.
TEST_F(MainWindowTest, StatusLineFollowsCloseAndOpenAndSaysWhenThePanelIsNeeded) {
  for (Language language :
       {Language::English, Language::SimplifiedChinese, Language::TraditionalChinese}) {
    SCOPED_TRACE(LanguageColumn(language));
    auto panel = std::make_unique<sim::VirtualPanelLink>();
    SessionOptions options;
    options.virtualPanel = panel.get();
    options.language = language;
    options.service = true;
    Session s(*panel, options);
    QLabel* line = s.window.StatusLine();
    EXPECT_EQ(line->text(), ConnectionStatusText(LinkState::Virtual, {}, language));
    EXPECT_EQ(s.window.ControlRefusal(IDC_FINE_TUNE), "");

    const auto menuEnabled = [&s](int id) {
      for (const MainWindow::MenuItem& item : s.window.WindowMenu()) {
        if (item.id == id) {
          return item.enabled;
        }
      }
      ADD_FAILURE() << id << " is not in the window's menu";
      return false;
    };
    EXPECT_FALSE(menuEnabled(IDC_OPEN_USB));
    EXPECT_TRUE(menuEnabled(IDC_CLOSE_USB));

    // Close USB from the window's menu.
    s.window.TriggerMenuEntry(IDC_CLOSE_USB);
    EXPECT_TRUE(WaitUntil(
        [&] { return line->text() == ConnectionStatusText(LinkState::Closed, {}, language); }));
    EXPECT_TRUE(menuEnabled(IDC_OPEN_USB));
    EXPECT_FALSE(menuEnabled(IDC_CLOSE_USB));
    for (int command : {IDC_FINE_TUNE, IDC_SET_SYSTEM, IDC_TOUCH_OUTPUT, IDC_CLEAR_SHORTCUT}) {
      EXPECT_NE(s.window.ControlRefusal(command), "") << command;
    }
    EXPECT_EQ(s.window.ControlRefusal(IDC_OPEN_USB), "");
    EXPECT_EQ(s.window.ControlRefusal(IDC_SHOW_WINDOW), "");
    // Every command that needs the panel gets the same notice and never reaches the dialog:
    // no display without a panel, no record of a Clear Shortcut that stored nothing.
    const std::uint64_t handled = s.worker.EventsHandled();
    for (int command : {IDC_NINE_POINT_STEP, IDC_FINE_TUNE, IDC_AUTO_SET_PARA, IDC_TOUCH_OUTPUT,
                        IDC_SHORTCUT8, IDC_SHORTCUT4, IDC_CLEAR_SHORTCUT, IDC_SET_SYSTEM}) {
      line->clear();
      s.window.RunCommand(command);
      QCoreApplication::processEvents();
      EXPECT_EQ(line->text(), PanelNeededText(language)) << command;
      EXPECT_FALSE(s.window.IsFullScreenMode()) << command;
    }
    EXPECT_EQ(s.worker.EventsHandled(), handled);

    // Open USB from the menu, closed again, then the main Calibrate opens it and says so.
    s.window.TriggerMenuEntry(IDC_OPEN_USB);
    EXPECT_TRUE(WaitUntil(
        [&] { return line->text() == ConnectionStatusText(LinkState::Virtual, {}, language); }));
    EXPECT_EQ(s.window.ControlRefusal(IDC_FINE_TUNE), "");
    s.Run(IDC_CLOSE_USB);
    EXPECT_TRUE(WaitUntil(
        [&] { return line->text() == ConnectionStatusText(LinkState::Closed, {}, language); }));
    s.Run(IDC_CALIBRATE);
    EXPECT_TRUE(WaitUntil(
        [&] { return line->text() == WindowTextFor(WindowText::CalibrateOpenedPanel, language); }));
    EXPECT_EQ(s.window.ControlRefusal(IDC_FINE_TUNE), "");
  }
}

// The mouse as a finger: a box that blocks the window (as the end of a run shows one while the
// button is held) lifts the finger, so the next run does not start with it down.
TEST_F(MainWindowTest, ABoxThatBlocksTheWindowLiftsTheMouseFinger) {
  auto panel = std::make_unique<sim::VirtualPanelLink>();
  Session s(*panel, true, panel.get());
  panel->StartReading(
      [&s](const std::uint8_t* data, std::size_t length) { s.worker.PostReport(data, length); });
  s.Run(IDC_FINE_TUNE);
  ASSERT_TRUE(WaitUntil([&] { return s.worker.Snapshot().fineTuneActive; }));
  const QPoint at(15, 15);
  SendMouse(s.window, QEvent::MouseButtonPress, at);
  QEvent blocked(QEvent::WindowBlocked);
  QCoreApplication::sendEvent(&s.window, &blocked);
  // Far more frames than a recording needs: with the finger still down the target would record.
  const std::uint64_t before = s.worker.EventsHandled();
  ASSERT_TRUE(WaitUntil([&] { return s.worker.EventsHandled() > before + 200; }));
  EXPECT_FALSE(s.worker.Snapshot().pointTaken);
  EXPECT_EQ(s.worker.Snapshot().fineTuneIndex, 0);
  s.window.close();
  ASSERT_TRUE(WaitUntil([&] { return s.closed; }));
  panel.reset();  // the stream stops before the worker goes
}

}  // namespace
}  // namespace quorix

namespace quorix {
namespace {

// A shortcut run in the normal window: the status line names the corner the run expects next in
// the window's language, and at the end says whether the areas were stored (the panel refuses the
// store in one case).
TEST_F(MainWindowTest, StatusLineLeadsThroughTheShortcutRunAndSaysHowItEnded) {
  struct Case {
    Language language;
    bool refuseStore;
    const char* secondCorner;  // the line while the second corner is expected
    const char* end;
  };
  const Case cases[] = {
      {Language::English, false,
       "Shortcut area 1: touch its upper-right corner and hold \u2014 corner 2 of 4 \u2014 Esc "
       "cancels",
       "Shortcut areas stored"},
      {Language::SimplifiedChinese, true,
       "快捷区 1：触摸它的右上角并按住 \u2014 第 2 个角，共 4 个 \u2014 按 Esc 取消",
       "快捷区存储失败"},
      {Language::TraditionalChinese, false,
       "快速鍵區域 1：觸碰它的右上角並按住 \u2014 第 2 個角，共 4 個 \u2014 按 Esc 取消",
       "快速鍵區域已儲存"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(LanguageColumn(c.language));
    auto panel = std::make_unique<sim::VirtualPanelLink>();
    FakeLink link(*panel);
    if (c.refuseStore) {
      link.Refuse(0xF0, 0x14);
    }
    SessionOptions options;
    options.virtualPanel = panel.get();
    options.language = c.language;
    options.service = true;
    Session s(link, options);
    panel->StartReading(
        [&s](const std::uint8_t* data, std::size_t length) { s.worker.PostReport(data, length); });
    QLabel* line = s.window.StatusLine();
    s.Run(IDC_SHORTCUT4);
    // The corners of a rectangle inside the window, in the order the run records them.
    const QPoint corners[] = {{60, 60}, {340, 60}, {340, 240}, {60, 240}};
    for (int k = 0; k < 4; ++k) {
      ASSERT_TRUE(WaitUntil([&] { return s.worker.Snapshot().shortcutCorner == k; })) << k;
      // The line names the corner and its number in the run.
      ASSERT_TRUE(WaitUntil([&] {
        return line->text().contains(QString(" %1 ").arg(k + 1)) &&
               (k != 1 || line->text() == QString::fromUtf8(c.secondCorner));
      })) << line->text().toStdString();
      EXPECT_FALSE(s.window.IsFullScreenMode());
      EXPECT_FALSE(line->isHidden());
      const QPoint at = corners[k];
      SendMouse(s.window, QEvent::MouseButtonPress, at);
      SendMouse(s.window, QEvent::MouseMove, at);
      ASSERT_TRUE(WaitUntil([&] {
        const PaintState p = s.worker.Snapshot();
        return p.pointTaken == 1 || !p.shortcutCollecting;
      })) << k;
      SendMouse(s.window, QEvent::MouseButtonRelease, at);
    }
    ASSERT_TRUE(WaitUntil([&] { return line->text() == QString::fromUtf8(c.end); }))
        << line->text().toStdString();
    // A new start leads through the corners again.
    s.Run(IDC_SHORTCUT4);
    EXPECT_TRUE(WaitUntil([&] { return line->text().contains("1"); }));
    EXPECT_NE(line->text(), QString::fromUtf8(c.end));
    s.window.close();
    ASSERT_TRUE(WaitUntil([&] { return s.closed; }));
    panel.reset();  // the stream stops before the worker goes
  }
}

// Auto Set Para through all four corners with the mouse on the virtual panel: the record of the
// last corner ends the setup, the normal window comes back with the outcome on its status line,
// and nothing runs any more.
TEST_F(MainWindowTest, LedSetupEndsInTheNormalWindowWithItsOutcomeOnTheStatusLine) {
  test_support::ScratchDirectory scratch;
  scratch.Write("para1.txt", "L=4800, L'=-295, H=2850, H'=285\n");
  test_support::CurrentDirectory cwd(scratch.Path());
  // Mounted straight, as the geometry file describes it (a rotated screen is beyond the setup).
  auto panel = std::make_unique<sim::VirtualPanelLink>(sim::PanelConfig{});
  SessionOptions options;
  options.virtualPanel = panel.get();
  options.service = true;
  Session s(*panel, options);
  panel->StartReading(
      [&s](const std::uint8_t* data, std::size_t length) { s.worker.PostReport(data, length); });
  QLabel* line = s.window.StatusLine();
  s.Run(IDC_AUTO_SET_PARA);
  ASSERT_TRUE(WaitUntil([&] { return s.window.IsFullScreenMode(); }));
  // Five frames of 66 profile reports each build the references before the first corner.
  const std::uint64_t started = s.worker.EventsHandled();
  ASSERT_TRUE(WaitUntil([&] { return s.worker.EventsHandled() > started + 66 * 8; }));
  const int w = s.window.width();
  const int h = s.window.height();
  const QPoint corners[] = {{20, 20}, {20, h - 20}, {w - 20, h - 20}, {w - 20, 20}};
  for (int k = 0; k < 4; ++k) {
    ASSERT_TRUE(WaitUntil([&] { return s.worker.Snapshot().ledStep == static_cast<LedStep>(k); }))
        << k;
    const QPoint at = corners[k];
    SendMouse(s.window, QEvent::MouseButtonPress, at);
    SendMouse(s.window, QEvent::MouseMove, at);
    ASSERT_TRUE(WaitUntil([&] {
      const PaintState p = s.worker.Snapshot();
      return p.pointTaken || p.ledStep != static_cast<LedStep>(k);
    })) << k;
    SendMouse(s.window, QEvent::MouseButtonRelease, at);
  }
  ASSERT_TRUE(WaitUntil([&] {
    return !s.window.IsFullScreenMode() && line->text() == "LED parameters stored";
  })) << line->text().toStdString();
  EXPECT_FALSE(s.worker.Snapshot().procedureRunning);
  EXPECT_EQ(s.worker.Snapshot().ledStep, LedStep::Off);
  EXPECT_FALSE(line->isHidden());
  EXPECT_TRUE(s.Visible(IDC_CALIBRATE));
  s.window.close();
  ASSERT_TRUE(WaitUntil([&] { return s.closed; }));
  panel.reset();  // the stream stops before the worker goes
}

}  // namespace
}  // namespace quorix

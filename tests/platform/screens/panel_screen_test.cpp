// The panel's screen with two monitors (1920 x 1080 and 1280 x 800 device pixels beside it, from
// the offscreen platform's screen file; ctest runs these tests with it at a device pixel ratio of
// 1 and of 2, the same monitors either way):
// --screen, the chooser and identify by touch put the full-screen display on exactly the chosen
// monitor, and the dialog lays its targets out for that monitor's device pixels. With fewer
// screens the tests are skipped.
#include "platform/qt/displays/panel_screen.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QScreen>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/dialog/control_ids.h"
#include "device/output_report.h"
#include "dialog_session.h"
#include "platform/qt/displays/screen_chooser.h"
#include "platform/qt/displays/screen_pixels.h"
#include "platform/qt/displays/target_painter.h"
#include "platform/qt/displays/touch_identifier.h"
#include "sim/panel_config.h"
#include "sim/virtual_link.h"

namespace quorix {
namespace {

using test_support::EnsureApplication;
using test_support::SendMouse;
using test_support::Session;
using test_support::WaitUntil;

// The virtual panel, keeping the coefficient reports that the dialog sends it.
class RecordingPanel : public IHidLink {
 public:
  explicit RecordingPanel(sim::VirtualPanelLink& panel) : m_panel(panel) {}
  std::vector<HidInterfaceInfo> Enumerate() override { return m_panel.Enumerate(); }
  bool Open(const std::string& path) override { return m_panel.Open(path); }
  void Close() override { m_panel.Close(); }
  bool Write(const std::uint8_t* report, std::size_t length) override {
    if (length > 2 && report[1] == COMMAND_STORE &&
        (report[2] == STORE_QUADRANTS_0_2 || report[2] == STORE_QUADRANTS_1_2 ||
         report[2] == STORE_QUADRANT_3)) {
      const std::lock_guard<std::mutex> hold(m_lock);
      m_stored.append(reinterpret_cast<const char*>(report), static_cast<qsizetype>(length));
    }
    return m_panel.Write(report, length);
  }
  QByteArray Stored() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_stored;
  }

 private:
  sim::VirtualPanelLink& m_panel;
  mutable std::mutex m_lock;
  QByteArray m_stored;
};

// The demonstration's panel without sensor noise: the same touches give the same coefficients,
// however many frames each press lasts.
sim::PanelConfig NoiselessDemoPanel() {
  sim::PanelConfig config = sim::DemoPanelConfig();
  config.optics.noise = 0.0;
  return config;
}

// A session on the virtual panel, its screens kept by a PanelScreen as the program keeps them.
struct ScreenSession {
  ScreenSession()
      : panel(std::make_unique<sim::VirtualPanelLink>(NoiselessDemoPanel())),
        recorder(*panel),
        session(recorder, true, panel.get()),
        screens([this](QScreen* screen) { session.host.UseScreen(screen); }) {
    session.window.SetPanelScreen(&screens);
    panel->StartReading([this](const std::uint8_t* data, std::size_t length) {
      session.worker.PostReport(data, length);
    });
    session.Run(IDC_CALIBRATE);
  }
  ~ScreenSession() {
    session.window.close();
    EXPECT_TRUE(WaitUntil([this] { return session.closed; }));
    panel.reset();  // the stream stops before the worker goes
  }
  // Set System starts the nine-point run: the targets go up (after the choice, if one is asked).
  void StartRun() { session.window.RunCommand(IDC_SET_SYSTEM); }
  bool TargetsUp() const {
    const PaintState p = session.worker.Snapshot();
    return p.ninePointCollecting == 1 && session.window.IsFullScreenMode();
  }
  // The display covers exactly `screen`, and the dialog laid the targets out for its device
  // pixels.
  void ExpectTargetsOn(QScreen* screen) {
    ASSERT_TRUE(WaitUntil([this] { return TargetsUp(); }));
    ASSERT_TRUE(WaitUntil([&] { return session.window.geometry() == screen->geometry(); }))
        << "window at " << session.window.geometry().x() << "," << session.window.geometry().y();
    EXPECT_EQ(session.window.screen(), screen);
    const QSize pixels = DevicePixelSize(*screen);
    EXPECT_EQ(session.host.ScreenWidth(), pixels.width());
    EXPECT_EQ(session.host.ScreenHeight(), pixels.height());
    // The last target of the top row lies 40 device pixels from the right edge.
    EXPECT_EQ(session.worker.Snapshot().calibrationTargets[2].x, pixels.width() - 40);
  }

  std::unique_ptr<sim::VirtualPanelLink> panel;
  RecordingPanel recorder;
  Session session;
  PanelScreen screens;
};

class PanelScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    if (QGuiApplication::screens().size() < 2) {
      GTEST_SKIP() << "needs two screens (the offscreen platform's screen file)";
    }
  }
  static QScreen* Screen(int k) { return QGuiApplication::screens().at(k); }
};

TEST_F(PanelScreenTest, ScreenOptionPutsTheTargetsOnThatMonitor) {
  for (int k : {1, 0}) {
    SCOPED_TRACE(k);
    ScreenSession s;
    ASSERT_TRUE(s.screens.ChooseByName(Screen(k)->name()));
    s.StartRun();
    EXPECT_FALSE(s.screens.Asking());
    s.ExpectTargetsOn(Screen(k));
  }
  QtDialogHost host(Language::English);
  PanelScreen unknown([&host](QScreen* screen) { host.UseScreen(screen); });
  EXPECT_FALSE(unknown.ChooseByName(QStringLiteral("NO-SUCH-1")));
  EXPECT_TRUE(PanelScreen::ListScreens().contains(Screen(1)->name()));
}

TEST_F(PanelScreenTest, ChooserAsksBeforeTheTargetsAndKeepsTheChoice) {
  ScreenSession s;
  s.StartRun();
  ASSERT_TRUE(WaitUntil([&] { return s.screens.Chooser() != nullptr; }));
  EXPECT_FALSE(s.TargetsUp());
  ASSERT_EQ(s.screens.Chooser()->List()->count(), 2);
  EXPECT_TRUE(s.screens.Chooser()->List()->item(1)->text().startsWith(Screen(1)->name()));
  s.screens.Chooser()->ChooseRow(1);
  s.ExpectTargetsOn(Screen(1));
  // The next run of the session asks nothing.
  s.session.window.RunCommand(IDC_CANCEL_PROCEDURE);
  ASSERT_TRUE(WaitUntil([&] { return !s.session.window.IsFullScreenMode(); }));
  s.session.Run(IDC_CALIBRATE);
  s.StartRun();
  EXPECT_FALSE(s.screens.Asking());
  s.ExpectTargetsOn(Screen(1));
}

TEST_F(PanelScreenTest, CancelledChooserStartsNothing) {
  ScreenSession s;
  s.StartRun();
  ASSERT_TRUE(WaitUntil([&] { return s.screens.Chooser() != nullptr; }));
  s.screens.Chooser()->reject();
  ASSERT_TRUE(WaitUntil([&] { return !s.screens.Asking(); }));
  EXPECT_EQ(s.screens.Chosen(), nullptr);
  QCoreApplication::processEvents();
  EXPECT_FALSE(s.TargetsUp());
}

TEST_F(PanelScreenTest, IdentifyByTouchPicksTheScreenThatShowsThePrompt) {
  ScreenSession s;
  s.StartRun();
  ASSERT_TRUE(WaitUntil([&] { return s.screens.Chooser() != nullptr; }));
  s.screens.Chooser()->IdentifyByTouch();
  ASSERT_TRUE(WaitUntil([&] { return s.screens.Identifier() != nullptr; }));
  TouchIdentifier* identifier = s.screens.Identifier();
  // The mouse on the desktop picks nothing: only the panel's own reports do.
  ASSERT_TRUE(WaitUntil([&] { return identifier->Prompt() != nullptr; }));
  EXPECT_EQ(identifier->Prompt()->geometry(), Screen(0)->geometry());
  // The prompt moves to the second monitor after its time.
  ASSERT_TRUE(WaitUntil(
      [&] {
        return identifier->Prompt() != nullptr && identifier->Prompt()->screen() == Screen(1);
      },
      std::chrono::milliseconds(IDENTIFY_SHOW_MS + 2000)));
  EXPECT_EQ(identifier->Prompt()->geometry(), Screen(1)->geometry());
  // A finger on the panel: its next frame picks the second monitor.
  const QSize size = Screen(1)->geometry().size();
  s.panel->SetScreenTouch(true, size.width() / 2, size.height() / 2, size.width(), size.height());
  s.ExpectTargetsOn(Screen(1));
  EXPECT_EQ(s.screens.Chosen(), Screen(1));
  s.panel->SetScreenTouch(false, 0, 0, 0, 0);
}

TEST_F(PanelScreenTest, EscOnThePromptChoosesNothing) {
  ScreenSession s;
  s.StartRun();
  ASSERT_TRUE(WaitUntil([&] { return s.screens.Chooser() != nullptr; }));
  s.screens.Chooser()->IdentifyByTouch();
  ASSERT_TRUE(WaitUntil([&] {
    return s.screens.Identifier() != nullptr && s.screens.Identifier()->Prompt() != nullptr;
  }));
  s.screens.Identifier()->Cancel();
  ASSERT_TRUE(WaitUntil([&] { return !s.screens.Asking(); }));
  EXPECT_EQ(s.screens.Chosen(), nullptr);
  EXPECT_FALSE(s.TargetsUp());
}

TEST_F(PanelScreenTest, TargetsArePaintedWhereTheDialogLaidThemOut) {
  // At any device pixel ratio the cross of the first target is centred on its device pixel:
  // the dialog's size and the painting agree.
  ScreenSession s;
  ASSERT_TRUE(s.screens.ChooseByName(Screen(0)->name()));
  s.StartRun();
  s.ExpectTargetsOn(Screen(0));
  const Point first = s.session.worker.Snapshot().calibrationTargets[0];
  ASSERT_EQ(first, (Point{40, 40}));
  const QImage picture = s.session.window.grab().toImage();
  const qreal ratio = Screen(0)->devicePixelRatio();
  ASSERT_EQ(picture.width(), std::lround(Screen(0)->geometry().width() * ratio));
  const QColor background = picture.pixelColor(first.x + 25, first.y + 25);
  EXPECT_NE(picture.pixelColor(first.x, first.y), background);
  EXPECT_EQ(picture.pixelColor(first.x * 2, first.y * 2), background);
  // The guidance line lies on the picture, clear of every target, in the same pixels.
  const PaintState state = s.session.worker.Snapshot();
  ASSERT_TRUE(state.shownTargets);
  const TargetView view = *state.shownTargets;
  ASSERT_TRUE(WaitUntil([&] { return !s.session.window.GuidanceShown().Place().isEmpty(); }));
  const QRect place = s.session.window.GuidanceShown().Place();
  EXPECT_TRUE(QRect(QPoint(0, 0), picture.size()).contains(place));
  for (int k = 0; k <= view.last; ++k) {
    EXPECT_FALSE(TargetRect(state, view, k).intersects(place)) << "target " << k;
  }
}

TEST_F(PanelScreenTest, SameTouchesStoreTheSameCoefficientsAtEveryRatio) {
  // A finger on each target where it is painted: the coefficient reports are the same at a
  // device pixel ratio of 2 as at 1. The expected digest is that of the three reports of the run
  // at 1 on the demonstration's virtual panel without noise; a change of that panel or of the
  // solver changes it for both ratios alike.
  ScreenSession s;
  ASSERT_TRUE(s.screens.ChooseByName(Screen(0)->name()));
  s.StartRun();
  s.ExpectTargetsOn(Screen(0));
  const qreal ratio = Screen(0)->devicePixelRatio();
  const CalibrationTargets targets = s.session.worker.Snapshot().calibrationTargets;
  for (int k = 0; k < 9; ++k) {
    const Point t = targets[static_cast<std::size_t>(k)];
    const QPoint at(static_cast<int>(std::lround(t.x / ratio)),
                    static_cast<int>(std::lround(t.y / ratio)));
    SendMouse(s.session.window, QEvent::MouseButtonPress, at);
    SendMouse(s.session.window, QEvent::MouseMove, at);
    ASSERT_TRUE(WaitUntil([&] {
      const PaintState p = s.session.worker.Snapshot();
      return p.pointTaken == 1 || p.ninePointCollecting == 0;
    })) << "target "
        << k;
    SendMouse(s.session.window, QEvent::MouseButtonRelease, at);
    if (k < 8) {
      ASSERT_TRUE(WaitUntil([&] {
        const PaintState p = s.session.worker.Snapshot();
        return p.pointIndex == k + 1 && p.pointTaken == 0;
      })) << "target "
          << k;
    }
  }
  ASSERT_TRUE(WaitUntil([&] { return s.recorder.Stored().size() == 3 * 65; }));
  EXPECT_EQ(
      QCryptographicHash::hash(s.recorder.Stored(), QCryptographicHash::Sha1).toHex().toStdString(),
      "6612ebc0445ad0de4c969ec576fc8dd3578279ce");
}

}  // namespace
}  // namespace quorix

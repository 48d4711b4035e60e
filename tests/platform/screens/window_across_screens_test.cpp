// The normal window on the left monitor, the panel's screen on the right one (the offscreen
// platform's screen file): while the check after a nine-point run is up on the panel's screen the
// window takes no command, a procedure started from quorix-ctl ends the check with a message, and
// the dialog's boxes go where the user looks. With fewer screens the tests are skipped.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <memory>
#include <vector>

#include "app/dialog/control_ids.h"
#include "dialog_session.h"
#include "platform/qt/check/verification_controller.h"
#include "platform/qt/displays/panel_screen.h"
#include "platform/qt/window/main_window.h"
#include "platform/qt/window/window_texts.h"
#include "sim/virtual_link.h"

namespace quorix {
namespace {

using test_support::EnsureApplication;
using test_support::Session;
using test_support::SessionOptions;
using test_support::WaitUntil;

QScreen* Screen(int k) {
  return QGuiApplication::screens().at(k);
}

// Closes every message box that shows with Ok (or Yes) and notes where its centre was.
class BoxWatcher {
 public:
  struct Seen {
    QString text;
    QPoint centre;
  };
  BoxWatcher() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start(5);
  }
  const std::vector<Seen>& Boxes() const { return m_seen; }

 private:
  void Poll() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (box == nullptr || !box->isVisible() || m_handled.contains(box)) {
        continue;
      }
      // Its place is taken once the event loop has run after its showing.
      if (!std::exchange(m_waited, true)) {
        return;
      }
      m_waited = false;
      m_handled.push_back(box);
      m_seen.push_back({box->text(), box->frameGeometry().center()});
      QAbstractButton* button = box->button(QMessageBox::Ok);
      (button != nullptr ? button : box->button(QMessageBox::Yes))->click();
    }
  }
  QTimer m_timer;
  bool m_waited = false;
  QList<QPointer<QMessageBox>> m_handled;
  std::vector<Seen> m_seen;
};

// The virtual panel, the window on the left monitor, the targets and the check on the right.
struct TwoScreenSession {
  TwoScreenSession()
      : panel(std::make_unique<sim::VirtualPanelLink>()),
        session(*panel, Options(panel.get())),
        screens([this](QScreen* screen) { session.host.UseScreen(screen); }) {
    session.window.SetPanelScreen(&screens);
    EXPECT_TRUE(screens.ChooseByName(Screen(1)->name()));
    panel->StartReading([this](const std::uint8_t* data, std::size_t length) {
      session.worker.PostReport(data, length);
    });
  }
  ~TwoScreenSession() {
    session.window.close();
    EXPECT_TRUE(WaitUntil([this] { return session.closed; }));
    panel.reset();  // the stream stops before the worker goes
  }
  static SessionOptions Options(sim::VirtualPanelLink* panel) {
    SessionOptions options;
    options.virtualPanel = panel;
    options.service = true;     // every maintenance button shows
    options.automatic = false;  // boxes show
    return options;
  }

  std::unique_ptr<sim::VirtualPanelLink> panel;
  Session session;
  PanelScreen screens;
};

class WindowAcrossScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    if (QGuiApplication::screens().size() < 2) {
      GTEST_SKIP() << "needs two screens (the offscreen platform's screen file)";
    }
  }
};

TEST_F(WindowAcrossScreensTest, WhileTheCheckIsUpTheWindowTakesNoCommand) {
  TwoScreenSession s;
  MainWindow& window = s.session.window;
  ASSERT_TRUE(Screen(0)->geometry().contains(window.geometry().center()));
  VerificationController check(s.session.worker, window, s.panel.get(), VerificationOptions{},
                               Language::English);
  check.SetScreenSource([&s] { return s.screens.Target(); });
  int abandoned = 0;
  int results = 0;
  check.SetAbandonedListener([&] { ++abandoned; });
  check.SetResultListener([&](const VerificationResult&, bool) { ++results; });
  const bool fineTuneEnabled = window.Control(IDC_FINE_TUNE)->isEnabled();

  BoxWatcher boxes;
  check.Start(std::nullopt);
  ASSERT_TRUE(
      WaitUntil([&] { return check.Display() != nullptr && check.Display()->isVisible(); }));
  EXPECT_EQ(check.Display()->geometry(), Screen(1)->geometry());
  // Visibly disabled, every control and the menu's panel entries alike; what the dialog
  // enables meanwhile waits for the end of the check.
  for (int id : {IDC_CALIBRATE, IDC_FINE_TUNE, IDC_NINE_POINT_STEP, IDC_AUTO_SET_PARA,
                 IDC_TOUCH_OUTPUT, IDC_SHORTCUT8, IDC_CLEAR_SHORTCUT}) {
    EXPECT_FALSE(window.Control(id)->isEnabled()) << id;
  }
  for (const MainWindow::MenuItem& item : window.WindowMenu()) {
    if (item.id == IDC_OPEN_USB || item.id == IDC_CLOSE_USB) {
      EXPECT_FALSE(item.enabled) << item.id;
    }
  }
  window.SetControlEnabled(IDC_DISPLAY_PARA, true);
  EXPECT_FALSE(window.Control(IDC_DISPLAY_PARA)->isEnabled());

  // quorix-ctl starts the fine tune: the check ends, and says so on the panel's screen.
  window.RunCommand(IDC_FINE_TUNE);
  ASSERT_TRUE(WaitUntil([&] { return check.Display() == nullptr; }));
  EXPECT_EQ(abandoned, 1);
  EXPECT_EQ(results, 0);
  ASSERT_TRUE(WaitUntil([&] { return !boxes.Boxes().empty(); }));
  EXPECT_EQ(boxes.Boxes()[0].text, WindowTextFor(WindowText::CheckAbandoned, Language::English));
  EXPECT_LE((boxes.Boxes()[0].centre - Screen(1)->geometry().center()).manhattanLength(), 4);
  ASSERT_TRUE(WaitUntil([&] { return s.session.worker.Snapshot().fineTuneActive == 1; }));

  // The check is gone: the controls take back what they had, and what came meanwhile.
  EXPECT_FALSE(window.CommandsBlocked());
  EXPECT_EQ(window.Control(IDC_FINE_TUNE)->isEnabled(), fineTuneEnabled);
  EXPECT_TRUE(window.Control(IDC_DISPLAY_PARA)->isEnabled());
}

TEST_F(WindowAcrossScreensTest, BoxesGoWhereTheUserLooks) {
  TwoScreenSession s;
  MainWindow& window = s.session.window;
  QtDialogHost& host = s.session.host;
  BoxWatcher boxes;
  const auto lastCentre = [&] { return boxes.Boxes().back().centre; };
  const auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 4; };

  // A box while the full-screen display is up: centred on the panel's screen.
  s.session.Run(IDC_FINE_TUNE);
  ASSERT_TRUE(WaitUntil(
      [&] { return window.IsFullScreenMode() && window.geometry() == Screen(1)->geometry(); }));
  host.Message(MessageIcon::Information, "during the display");
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_TRUE(near(lastCentre(), Screen(1)->geometry().center()));

  // The display has just ended (the dialog leaves it before the box that ends a fine tune,
  // its last picture maybe not yet replaced): the box is still where the user touched the last
  // target, though the normal window is back on the other screen, and nothing of the display is
  // left painted in the normal window behind it.
  window.ShowNormalMode();
  ASSERT_TRUE(s.session.worker.Snapshot().fineTuneActive);
  ASSERT_TRUE(
      WaitUntil([&] { return Screen(0)->geometry().contains(window.geometry().center()); }));
  host.Message(MessageIcon::Information, "as the display ends");
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_TRUE(near(lastCentre(), Screen(1)->geometry().center()));
  QImage normal(window.size(), QImage::Format_RGB32);
  window.render(&normal, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  QImage expected(window.size(), QImage::Format_RGB32);
  expected.fill(QColor(240, 240, 240));
  EXPECT_EQ(normal, expected);

  // A command from the window: its boxes go over the window again.
  s.session.Run(IDC_CANCEL_PROCEDURE);
  host.Message(MessageIcon::Information, "after a command from the window");
  ASSERT_EQ(boxes.Boxes().size(), 3u);
  EXPECT_TRUE(Screen(0)->geometry().contains(lastCentre()));
}

}  // namespace
}  // namespace quorix

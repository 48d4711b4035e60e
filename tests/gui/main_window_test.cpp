// The window and the dialog host with the real dialog worker: start-up, the way into the
// nine-point run, the boxes the worker waits for, and closing.
#include "platform/qt/main_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "app/control_ids.h"
#include "gui/qt_test_application.h"
#include "platform/qt/about_box.h"
#include "platform/qt/qt_dialog_host.h"
#include "sim/virtual_link.h"

// Fontconfig keeps a cache for the life of the process that LeakSanitizer reports at exit when
// the tests run under AddressSanitizer; it is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

namespace quorix {
namespace {

using testing::EnsureApplication;
using testing::WaitUntil;

// A panel that is present when `attached`, accepts every report while open and keeps them.
class RecordingLink : public IHidLink {
 public:
  explicit RecordingLink(bool attached) : m_attached(attached) {}
  std::vector<HidInterfaceInfo> Enumerate() override {
    if (!m_attached) {
      return {};
    }
    return {HidInterfaceInfo{0x1737, 0x1129, 0x0100, "hid-0"}};
  }
  bool Open(const std::string&) override {
    std::lock_guard<std::mutex> lock(m_lock);
    m_open = true;
    return true;
  }
  void Close() override {
    std::lock_guard<std::mutex> lock(m_lock);
    m_open = false;
  }
  bool Write(const std::uint8_t* report, std::size_t length) override {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_open) {
      m_writes.emplace_back(report, report + length);
    }
    return m_open;
  }
  std::vector<std::vector<std::uint8_t>> Writes() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_writes;
  }
  bool IsOpen() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_open;
  }

 private:
  const bool m_attached;
  mutable std::mutex m_lock;
  bool m_open = false;
  std::vector<std::vector<std::uint8_t>> m_writes;
};

// One running dialog: host, worker and window as the program wires them, in English.
struct Session {
  Session(IHidLink& link, bool automatic, sim::VirtualPanelLink* virtualPanel = nullptr)
      : worker(link, host), window(worker, virtualPanel) {
    if (automatic) {
      host.AnswerAutomatically(true);
    }
    host.AttachWindow(&window);
    QObject::connect(&window, &MainWindow::Closed, [this] { closed = true; });
    worker.Start();
    window.show();
    // Start-up shows the Calibrate button last.
    EXPECT_TRUE(WaitUntil([this] { return !window.Control(IDC_CALIBRATE)->isHidden(); }));
  }
  ~Session() {
    if (!closed) {
      window.close();
      EXPECT_TRUE(WaitUntil([this] { return closed; }));
    }
  }
  bool Visible(int id) const { return !window.Control(id)->isHidden(); }
  QString Caption(int id) const {
    return static_cast<QAbstractButton*>(window.Control(id))->text();
  }
  // Runs a command and waits until the worker has handled it and its window operations are done.
  void Run(int id) {
    const std::uint64_t before = worker.EventsHandled();
    window.RunCommand(id);
    EXPECT_TRUE(WaitUntil([&] { return worker.EventsHandled() > before; }));
    QCoreApplication::processEvents();
  }

  QtDialogHost host{0x0409};
  DialogWorker worker;
  MainWindow window;
  bool closed = false;
};

// Answers the boxes that the worker opens, in order, and notes what they said.
class BoxAnswerer {
 public:
  struct Seen {
    QString title;
    QString text;
  };
  BoxAnswerer() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start(5);
  }
  // The next message box is closed with `button`; an About box is always accepted.
  void Answer(QMessageBox::StandardButton button) { m_answers.push_back(button); }
  void CloseWindowAtNextBox(MainWindow* window) { m_closeInstead = window; }
  const std::vector<Seen>& Boxes() const { return m_seen; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == m_handled) {
      return;
    }
    m_handled = modal;
    if (m_closeInstead != nullptr) {
      m_closeInstead->close();
      return;
    }
    if (auto* about = qobject_cast<AboutBox*>(modal)) {
      m_seen.push_back({about->windowTitle(), about->VersionText() + "|" + about->NoticeText()});
      about->accept();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      m_seen.push_back({box->windowTitle(), box->text()});
      const auto button = m_answers.empty() ? QMessageBox::Ok : m_answers.front();
      if (!m_answers.empty()) {
        m_answers.pop_front();
      }
      box->button(button)->click();
    }
  }

  QTimer m_timer;
  QPointer<QWidget> m_handled;  // a later box may reuse the address of a closed one
  std::deque<QMessageBox::StandardButton> m_answers;
  std::vector<Seen> m_seen;
  MainWindow* m_closeInstead = nullptr;
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureApplication(); }
};

TEST_F(MainWindowTest, StartsAsACentredWindowWithOnlyTheCalibrateButton) {
  RecordingLink link(true);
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
  RecordingLink link(true);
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
  for (const auto& report : link.Writes()) {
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
  RecordingLink noPanel(false);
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

  s.Run(IDC_SET_SYSTEM);  // no panel: the mode cannot be sent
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
      {QGuiApplication::applicationDisplayName(), "Set Fail!"},
      {"About Quorix", "Calibration Software Ver2.07|Calibration utility for optical touch panels"},
      {"About Quorix", "Calibration Software Ver2.07|Calibration utility for optical touch panels"},
  };
  ASSERT_EQ(answerer.Boxes().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(answerer.Boxes()[i].title, expected[i].title) << i;
    EXPECT_EQ(answerer.Boxes()[i].text, expected[i].text) << i;
  }
}

void SendMouse(QWidget& window, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent event(type, QPointF(window.mapFromGlobal(at)), QPointF(at), Qt::LeftButton, held,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &event);
}

TEST_F(MainWindowTest, NinePointRunWithTheMouseOnTheVirtualPanel) {
  auto panel = std::make_unique<sim::VirtualPanelLink>();
  Session s(*panel, true, panel.get());
  panel->StartStreaming(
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
  RecordingLink link(true);
  Session s(link, false);
  BoxAnswerer answerer;
  answerer.CloseWindowAtNextBox(&s.window);
  s.window.TriggerMenuEntry(0x0010);  // the About box opens; the window is closed meanwhile
  ASSERT_TRUE(WaitUntil([&] { return s.closed; }));
  EXPECT_FALSE(s.window.isVisible());
  EXPECT_FALSE(link.IsOpen());
  const auto writes = link.Writes();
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

}  // namespace
}  // namespace quorix
